/*
 * Lays out a control's caption with DrawText in its calculate-only mode, on the control's own
 * device context and in its own font, and packs the resulting size into one LRESULT; nothing is
 * painted.
 */
#include "platform/win32/caption_extent_query.h"

#include <string>

namespace parlino::win32 {

LRESULT MeasureCaption(HWND dialog, HWND control, int wrapWidth) {
  if (control == nullptr || ::GetParent(control) != dialog)
    return -1;
  const int length = ::GetWindowTextLengthW(control);
  // The extra character holds the terminator GetWindowTextW writes; the resize then cuts the text
  // to the count really copied.
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), length + 1)));
  HDC dc = ::GetDC(control);
  if (dc == nullptr)
    return -1;
  auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  wchar_t className[16] = {};
  ::GetClassNameW(control, className, 16);
  // The class is checked first because the SS_NOPREFIX bit has another meaning in the styles of
  // other window classes.
  const bool drawnAsItIs = ::lstrcmpiW(className, L"Static") == 0 &&
                           (::GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) != 0;
  RECT bounds{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
  UINT flags = DT_CALCRECT | DT_EXPANDTABS | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  if (drawnAsItIs)
    flags |= DT_NOPREFIX;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, flags);
  if (previous != nullptr)
    ::SelectObject(dc, previous);
  ::ReleaseDC(control, dc);
  return MAKELONG(bounds.right - bounds.left, bounds.bottom - bounds.top);
}

}  // namespace parlino::win32
