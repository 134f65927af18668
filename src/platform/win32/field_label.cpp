/*
 * Walks back through the sibling windows from a field and returns the caption of the first static
 * control that is not a picture.
 */
#include "platform/win32/field_label.h"

#include "platform/win32/label_text.h"
#include "platform/win32/wide_text.h"

namespace parlino::win32 {

bool IsTextLabel(HWND window) {
  wchar_t name[256] = {};
  if (::GetClassNameW(window, name, 256) <= 0 || ::lstrcmpiW(name, L"Static") != 0)
    return false;
  LONG_PTR type = ::GetWindowLongPtrW(window, GWL_STYLE) & SS_TYPEMASK;
  // The type bits hold one number, not flags, so they are compared whole.
  return type != SS_BITMAP && type != SS_ICON && type != SS_ENHMETAFILE;
}

std::string FieldLabel(HWND field) {
  for (HWND before = ::GetWindow(field, GW_HWNDPREV); before != nullptr;
       before = ::GetWindow(before, GW_HWNDPREV)) {
    if (!IsTextLabel(before))
      continue;
    wchar_t text[512] = {};
    const int length = ::GetWindowTextW(before, text, 512);
    // The nearest label decides even when its caption is empty; the search does not go on past it.
    return CaptionWithoutAccessKeyMarkers(Narrow(std::wstring(text, length > 0 ? length : 0)));
  }
  return {};
}

}  // namespace parlino::win32
