#include "contacts/contact_list_dlg.h"

namespace parlino {

CContactListDlg::CContactListDlg(Platform& platform, AppSettings& settings, SkypeLink& link)
    : platform_(platform), settings_(settings), link_(link) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CContactListDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CContactListDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CContactListDlg::EnableSkypeFunctions(bool /*connected*/) {}

void CContactListDlg::ReloadContacts() {}

void CContactListDlg::Refill() {}

}  // namespace parlino
