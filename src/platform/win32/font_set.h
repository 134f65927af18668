#pragma once

#include "platform/win32/windows_api.h"

#include <array>

#include "platform/win32/unique_handle.h"

namespace parlino::win32 {

// The fonts every dialog applies by index (DialogSurface::SetFont): 0 = 16 bold,
// 1 = 22 normal, 2 = 16 normal, 3 = 18 bold, no face name; 4 = 18 normal "MS UI Gothic" (the
// conference status rows); Shift-JIS character set.
class FontSet {
 public:
  static constexpr int kCount = 5;

  FontSet();
  // The font at index, or nullptr for an index outside 0..4.
  HFONT At(int index) const;

 private:
  using UniqueFont = Unique<HFONT, DeleteGdiObject>;
  std::array<UniqueFont, kCount> fonts_;
};

}  // namespace parlino::win32
