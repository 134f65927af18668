#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino {

void CMainDlg::OpenCallHistory(bool outgoing) {
  if (surface_ == nullptr || !dialogs_.history)
    return;
  CHistoryDlg& history = *dialogs_.history;
  history.SetCallBackAllowed(connected);
  history.SetDirection(outgoing ? 1 : 0);
  if (platform_.dialogs.RunModal(history, surface_->Handle()) != mb::kIdOk)
    return;
  // Anything may have happened while the window was open, the end of the program included.
  if (shutDown_ || link_ == nullptr)
    return;
  MakePartnerCurrent(history.ChosenName());
}

void CMainDlg::MakePartnerCurrent(const std::string& partner) {
  currentPartner = partner;
  const CallEntry& entry = callTable[partner];
  switch (entry.state) {
    case call_state::kInProgress:
    case call_state::kRinging:
    case call_state::kConnecting:
    case call_state::kIncoming:
    case call_state::kHeldByUs:
    case call_state::kHeldByPartner:
      // A call with this partner exists: show it as it is.
      ShowCallStatus(partner);
      ShowPartnerName(entry.participants[0]);
      ShowCallTime(entry.elapsedSeconds);
      return;
    default:
      break;
  }
  PrepareCallEntry(partner);
  ShowCallStatus(partner);
  ShowPartnerName(partner);
  ShowCallTime(0);
}

}  // namespace parlino
