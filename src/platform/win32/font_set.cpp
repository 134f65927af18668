#include "platform/win32/font_set.h"

namespace parlino::win32 {
namespace {

HFONT CreateShiftJisFont(int height, int weight) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = SHIFTJIS_CHARSET;
  return ::CreateFontIndirectW(&font);
}

}  // namespace

FontSet::FontSet() {
  fonts_[0].Reset(CreateShiftJisFont(16, FW_BOLD));
  fonts_[1].Reset(CreateShiftJisFont(22, FW_DONTCARE));
  fonts_[2].Reset(CreateShiftJisFont(16, FW_DONTCARE));
  fonts_[3].Reset(CreateShiftJisFont(18, FW_BOLD));
}

HFONT FontSet::At(int index) const {
  if (index < 0 || index >= kCount)
    return nullptr;
  return fonts_[index].Get();
}

}  // namespace parlino::win32
