#include "calls/call_error_texts.h"
#include "calltable/call_probes.h"
#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino {

void CMainDlg::OpenCallHistory(bool outgoing) {
  if (surface_ == nullptr || !dialogs_.history)
    return;
  CHistoryDlg& history = *dialogs_.history;
  history.SetCallBackAllowed(connected);
  history.SetDirection(outgoing ? 1 : 0);
  if (RunModalWindow(history) != mb::kIdOk)
    return;
  // Anything may have happened while the window was open, the end of the program included.
  if (shutDown_ || link_ == nullptr || surface_ == nullptr)
    return;
  const std::string chosen = history.ChosenName();
  // As choosing a partner: during a call the window stays on it, unless the chosen partner's
  // own call is the one to show.
  if (!IsLiveCall(book_.Calls(), chosen) && ActiveCallKey(book_.Calls()) != kNoPartner) {
    ShowCallError(call_errors::kCallDuringCall);
    return;
  }
  MakePartnerCurrent(chosen);
}

void CMainDlg::AppendCallHistory(bool incoming, const std::string& partner) {
  if (historyWriter_)
    historyWriter_->Append(incoming, partner);
}

void CMainDlg::MakePartnerCurrent(const std::string& partner) {
  currentPartner = partner;
  if (IsLiveCall(book_.Calls(), partner)) {
    // A call with this partner exists: show it as it is. Copied first: the status speaks.
    const std::string shownName = book_.Call(partner).participants[0];
    const int seconds = book_.Call(partner).elapsedSeconds;
    ShowCallStatus(partner);
    ShowPartnerName(shownName);
    ShowCallTime(seconds);
    return;
  }
  PrepareCallEntry(partner);
  ShowCallStatus(partner);
  ShowPartnerName(partner);
  ShowCallTime(0);
}

}  // namespace parlino
