#include "contacts/profile_dlg.h"

namespace parlino {

CProfileDlg::CProfileDlg(Platform& platform, SkypeLink& link) : platform_(platform), link_(link) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CProfileDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CProfileDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CProfileDlg::EnableSkypeFunctions(bool /*connected*/) {}

}  // namespace parlino
