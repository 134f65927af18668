/*
 * Turns an index into a GDI font through a table of shapes and a cache keyed by resolution, whose
 * slots are filled one by one under a lock.
 */
#include "platform/win32/font_set.h"

#include "platform/win32/window_dpi.h"

namespace parlino::win32 {
namespace {

struct FontShape {
  int heightAt96;
  int weight;
  const wchar_t* face;
};
constexpr FontShape kShapes[FontSet::kCount] = {
    {16, FW_BOLD, L""},
    {22, FW_DONTCARE, L""},
    {16, FW_DONTCARE, L""},
    {18, FW_BOLD, L""},
    {18, FW_DONTCARE, L"MS UI Gothic"},
};

HFONT CreateShiftJisFont(const FontShape& shape, int dpi) {
  LOGFONTW font{};
  // A positive height asks GDI for the cell height; a negative one would mean the character
  // height.
  font.lfHeight = ScaledToDpi(shape.heightAt96, dpi);
  font.lfWeight = shape.weight;
  font.lfCharSet = SHIFTJIS_CHARSET;
  ::lstrcpynW(font.lfFaceName, shape.face, LF_FACESIZE);
  return ::CreateFontIndirectW(&font);
}

}  // namespace

HFONT FontSet::At(int index, int dpi) const {
  if (index < 0 || index >= kCount)
    return nullptr;
  // An unknown resolution shares the cache entry of 96.
  if (dpi <= 0)
    dpi = 96;
  const std::lock_guard lock(mutex_);
  UniqueFont& font = byDpi_[dpi][static_cast<std::size_t>(index)];
  if (!font)
    font.Reset(CreateShiftJisFont(kShapes[index], dpi));
  return font.Get();
}

}  // namespace parlino::win32
