#include "calls/call_dlg.h"

namespace parlino {

CCallDlg::CCallDlg(Platform& platform, AppSettings& settings, SkypeLink& link)
    : platform_(platform), settings_(settings), link_(link) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CCallDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CCallDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CCallDlg::EnableSkypeFunctions(bool /*connected*/) {}

void CCallDlg::Refill() {}

}  // namespace parlino
