/*
 * Creates the shared fonts once and owns them, so handles from At stay valid only while the
 * FontSet lives.
 */
#include "platform/win32/font_set.h"

namespace parlino::win32 {
namespace {

HFONT CreateShiftJisFont(int height, int weight, const wchar_t* face = L"") {
  LOGFONTW font{};
  // Zeroed fields leave the remaining choices to the font mapper. A positive height asks for a
  // cell height, internal leading included.
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = SHIFTJIS_CHARSET;
  ::lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return ::CreateFontIndirectW(&font);
}

}  // namespace

FontSet::FontSet() {
  fonts_[0].Reset(CreateShiftJisFont(16, FW_BOLD));
  fonts_[1].Reset(CreateShiftJisFont(22, FW_DONTCARE));
  fonts_[2].Reset(CreateShiftJisFont(16, FW_DONTCARE));
  fonts_[3].Reset(CreateShiftJisFont(18, FW_BOLD));
  fonts_[4].Reset(CreateShiftJisFont(18, FW_DONTCARE, L"MS UI Gothic"));
}

HFONT FontSet::At(int index) const {
  if (index < 0 || index >= kCount)
    return nullptr;
  return fonts_[index].Get();
}

}  // namespace parlino::win32
