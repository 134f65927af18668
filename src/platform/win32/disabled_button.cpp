/*
 * Paints the caption of a disabled push button from its custom-draw notice, in a grey derived from
 * the current button face colour, and has the control skip its own text. For other notices it
 * returns false and leaves result untouched.
 */
#include "platform/win32/disabled_button.h"

#include <commctrl.h>

#include <string>

#include "app/text_contrast.h"

namespace parlino::win32 {
namespace {

bool IsPushButton(HWND window) {
  wchar_t name[16] = {};
  if (::GetClassNameW(window, name, 16) <= 0 || ::lstrcmpiW(name, WC_BUTTONW) != 0)
    return false;
  // The button type is a number in the low style bits, not a set of flags, so it is masked out and
  // compared whole; check boxes and radio buttons fail here.
  const LONG_PTR type = ::GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

COLORREF DisabledCaptionColour() {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const contrast::Rgb grey =
      contrast::DisabledTextOn({GetRValue(face), GetGValue(face), GetBValue(face)});
  return RGB(grey.r, grey.g, grey.b);
}

}  // namespace

bool DrawDisabledButtonCaption(const NMHDR& header, LRESULT& result) {
  if (header.code != NM_CUSTOMDRAW || !IsPushButton(header.hwndFrom) ||
      ::IsWindowEnabled(header.hwndFrom))
    return false;
  // This cast holds only after the NM_CUSTOMDRAW check above: that notice's structure begins with
  // the NMHDR.
  const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
  if (draw.dwDrawStage != CDDS_PREPAINT)
    return false;
  const int length = ::GetWindowTextLengthW(header.hwndFrom);
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  caption.resize(
      static_cast<std::size_t>(::GetWindowTextW(header.hwndFrom, caption.data(), length + 1)));
  RECT area = draw.rc;
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(header.hwndFrom, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? ::SelectObject(draw.hdc, font) : nullptr;
  // The device context is the control's, so its background mode, text colour and font are put back
  // after drawing.
  const int mode = ::SetBkMode(draw.hdc, TRANSPARENT);
  const COLORREF colour = ::SetTextColor(draw.hdc, DisabledCaptionColour());
  ::DrawTextW(draw.hdc, caption.c_str(), static_cast<int>(caption.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SetTextColor(draw.hdc, colour);
  ::SetBkMode(draw.hdc, mode);
  if (previous != nullptr)
    ::SelectObject(draw.hdc, previous);
  result = CDRF_SKIPDEFAULT;  // the frame is drawn; the pale caption is not
  return true;
}

}  // namespace parlino::win32
