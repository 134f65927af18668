#include "calls/ringing_dlg.h"

namespace parlino {

CRingingDlg::CRingingDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
                         CallTable& callTable)
    : platform_(platform), link_(link), settings_(settings), callTable_(callTable) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CRingingDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CRingingDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CRingingDlg::Present() {}

void CRingingDlg::Fill() {}

void CRingingDlg::EnableSkypeFunctions(bool /*connected*/) {}

}  // namespace parlino
