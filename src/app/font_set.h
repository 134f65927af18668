#pragma once

#include <array>

namespace parlino {

// The four shared fonts every dialog applies by index (DialogSurface::SetFont). The Win32 side
// creates them once from a zeroed LOGFONT with no face name, the Shift-JIS character set and
// only height and weight set, and destroys them when the main window has ended.
struct FontSpec {
  int height;
  int weight;
};

inline constexpr int kFontCharset = 128;  // SHIFTJIS_CHARSET

namespace font {
inline constexpr int kLabel = 0;   // 16, bold: the main window's field labels
inline constexpr int kLarge = 1;   // 22, normal: for the secondary dialogs
inline constexpr int kField = 2;   // 16, normal: the main window's read-only fields
inline constexpr int kButton = 3;  // 18, bold: the main window's push buttons
}  // namespace font

inline constexpr std::array<FontSpec, 4> kFontSet{{{16, 700}, {22, 0}, {16, 0}, {18, 700}}};

}  // namespace parlino
