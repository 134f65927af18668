#pragma once

#include "platform/win32/windows_api.h"

#include <array>
#include <map>
#include <mutex>

#include "platform/win32/unique_handle.h"

namespace parlino::win32 {

// The fonts every dialog applies by index (DialogSurface::SetFont): 0 = 16 bold,
// 1 = 22 normal, 2 = 16 normal, 3 = 18 bold, no face name; 4 = 18 normal "MS UI Gothic" (the
// conference status rows); Shift-JIS character set. The heights are pixels at 96 dots per inch:
// each font is made for the dots per inch of the window it is shown in, so that it grows with
// the window's template font and keeps its size beside it. Fonts are made on first use for
// each resolution and kept until the set goes; any thread may ask.
class FontSet {
 public:
  static constexpr int kCount = 5;

  // The font at index for a window shown at dpi, or nullptr for an index outside 0..4.
  HFONT At(int index, int dpi) const;

 private:
  using UniqueFont = Unique<HFONT, DeleteGdiObject>;
  using Fonts = std::array<UniqueFont, kCount>;
  mutable std::mutex mutex_;
  mutable std::map<int, Fonts> byDpi_;
};

}  // namespace parlino::win32
