#include "calls/connecting_dlg.h"

namespace parlino {

CConnectingDlg::CConnectingDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
                               CallTable& callTable, GroupTable& groupTable)
    : platform_(platform),
      link_(link),
      settings_(settings),
      callTable_(callTable),
      groupTable_(groupTable) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CConnectingDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CConnectingDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CConnectingDlg::EnableSkypeFunctions(bool /*connected*/) {}

void CConnectingDlg::Fill() {}

}  // namespace parlino
