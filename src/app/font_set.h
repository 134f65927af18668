#pragma once

namespace parlino::font {

// Indexes of the shared fonts that every dialog applies with DialogSurface::SetFont.
// The dialog host creates the fonts themselves (Shift-JIS character set, no face name but the
// last one's). The heights are pixels at 96 dots per inch; each window gets them made for its
// own dots per inch, so that they grow with the window.
inline constexpr int kLabel = 0;          // 16, bold: the main window's field labels
inline constexpr int kLarge = 1;          // 22, normal: for the secondary dialogs
inline constexpr int kField = 2;          // 16, normal: the main window's read-only fields
inline constexpr int kButton = 3;         // 18, bold: the main window's push buttons
inline constexpr int kConferenceRow = 4;  // 18, normal, "MS UI Gothic": the conference rows

}  // namespace parlino::font
