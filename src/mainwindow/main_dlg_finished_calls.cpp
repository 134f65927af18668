// When the main window has the book forget calls that are over, so that it holds what is live or
// shown and does not grow with every call of a long run.
#include <optional>
#include <set>

#include "calltable/call_probes.h"
#include "conference/conference_status_dlg.h"
#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino {

// Run where no handler holds a reference into the book across it: as the outermost handler
// returns, or between two waiting texts it handles (HoldsNothingOutside). The window keeps the
// partner shown and a partner a call being placed or hung up waits on; the conference status
// window keeps its conference's members until it closes.
void CMainDlg::ForgetFinishedCalls() {
  if (!link_ || shutDown_)
    return;
  ++finishedCallSweeps_;
  KeptByWindows kept;
  kept.partners = {currentPartner};
  if (!pendingHangUp_.empty())
    kept.partners.insert(pendingHangUp_);
  if (link_->pendingCall.active == 1)
    kept.partners.insert(link_->pendingCall.text1);
  if (WindowExists(dialogs_.conferenceStatus.get()))
    kept.groups.insert(dialogs_.conferenceStatus->Inputs().confGroupKey);
  kept.conferencePending = link_->pendingConference.active == 1;
  // The link reads a text as it comes; the window's handler of it may still wait. A call a
  // waiting text is about is not over for the window yet.
  std::set<std::string> awaited;
  for (const WaitingText& text : textsWaiting_)
    awaited.insert(text.event.callId);
  kept.callOver = [this, &awaited](const std::string& callId) {
    const auto call = link_->calls.find(callId);
    return !awaited.contains(callId) &&
           (call == link_->calls.end() || call->second.endedOrder != 0);
  };
  book_.ForgetWhatIsOver(kept);
  std::erase_if(refreshSnapshots_,
                [&](const auto& item) { return !book_.Groups().contains(item.first); });
}

// Calls go on under a window or a box the user leaves open. Opened by the outermost handler,
// which holds nothing across it, the window is where the handlers run under it return to: they
// forget what is over as the outermost one does. Opened from deeper, an outer handler may hold
// an entry across it, and what is over waits for it to return.
std::optional<CMainDlg::ParkedInBox> CMainDlg::ParkIfOutermost() {
  if (handlerDepth_ != 1)
    return std::nullopt;
  return std::optional<ParkedInBox>(std::in_place, *this);
}

int CMainDlg::RunWindowKeptOpen(Dialog& window) {
  const std::optional<ParkedInBox> parked = ParkIfOutermost();
  return platform_.dialogs.RunModal(window, surface_->Handle());
}

}  // namespace parlino
