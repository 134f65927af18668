#include "contacts/add_contact_dlg.h"

namespace parlino {

CAddContactDlg::CAddContactDlg(Platform& platform, SkypeLink& link)
    : platform_(platform), link_(link) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CAddContactDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CAddContactDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CAddContactDlg::EnableSkypeFunctions(bool /*connected*/) {}

void CAddContactDlg::RequestNextDetail() {}

}  // namespace parlino
