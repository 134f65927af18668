#include "mainwindow/main_dlg.h"

namespace parlino {

void CMainDlg::SetCallState(const std::string& key, int state) {
  callTable[key].state = state;
  RefreshCallMenus();
}

// The call status list is offered while any real call is under way, the incoming call list
// while any call waits to be answered.
void CMainDlg::RefreshCallMenus() {
  bool underWay = false;
  bool waiting = false;
  for (const auto& [key, entry] : callTable) {
    if (key == kNoPartner || key.empty() || entry.callId == "0")
      continue;
    if (entry.state == call_state::kIncoming) {
      waiting = true;
    } else if (entry.state != call_state::kIdle) {
      underWay = true;
    }
  }
  if (surface_ == nullptr)
    return;
  surface_->EnableMenuItem(ID_CALL_STATUS_LIST, underWay);
  surface_->EnableMenuItem(ID_CALL_INCOMING_LIST, waiting);
}

}  // namespace parlino
