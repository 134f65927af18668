// What the main window forgets of calls that are over, so that its tables hold what is live or
// shown and do not grow with every call of a long run.
#include <optional>
#include <set>

#include "calltable/call_probes.h"
#include "conference/conference_status_dlg.h"
#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino {

// Run where no handler holds a reference into the tables across it: as the outermost handler
// returns, or between two waiting texts it handles (HoldsNothingOutside).
// - A partner's entry goes once it is idle with no call (an ended call was reset), unless it is
//   the partner shown, "no partner", the caller of a call not over yet, or a call being placed or
//   hung up waits on it; an entry in a group goes only with every other member of that group.
//   The next call with that person makes the entry afresh.
// - A group goes once no entry belongs to it any more (every member's call ended), unless it is
//   the key the next prepared call takes; the group the conference status window shows stays
//   with its members while the window is open.
// - The caller of a call that rang here is kept until Skype reports the call over.
void CMainDlg::ForgetFinishedCalls() {
  if (!link_ || shutDown_)
    return;
  ++finishedCallSweeps_;
  auto ringingOver = [this](const auto& item) {
    const auto call = link_->calls.find(item.first);
    return call == link_->calls.end() || call->second.endedOrder != 0;
  };
  std::erase_if(incomingCaller, ringingOver);
  std::erase_if(incomingCallerName, ringingOver);

  // A caller whose call still rings keeps the entry its later answers fill in, also when the
  // user's own call with that person ended meanwhile and reset it.
  std::set<std::string> callers;
  for (const auto& [callId, caller] : incomingCaller)
    callers.insert(caller);
  auto atRest = [&](const std::string& key, const CallEntry& entry) {
    return entry.state == call_state::kIdle && !HasCallId(entry.callId) && key != kNoPartner &&
           key != currentPartner && key != pendingHangUp_ && !callers.contains(key) &&
           !(link_->pendingCall.active == 1 && key == link_->pendingCall.text1);
  };
  // A group whose members all rest was prepared for a call that was never placed (the start was
  // refused, or Skype refused the call): it goes with its members once none of them is shown.
  // While a conference is being placed its members rest until Skype gives them their calls.
  std::set<std::string> groupsLive;
  // The conference status window shows its conference's members until it closes.
  if (WindowExists(dialogs_.conferenceStatus.get()))
    groupsLive.insert(dialogs_.conferenceStatus->Inputs().confGroupKey);
  for (const auto& [key, entry] : callTable) {
    if (HasGroupKey(entry) && (link_->pendingConference.active == 1 || !atRest(key, entry)))
      groupsLive.insert(entry.groupKey);
  }
  std::erase_if(callTable, [&](const auto& item) {
    const auto& [key, entry] = item;
    return atRest(key, entry) && (!HasGroupKey(entry) || !groupsLive.contains(entry.groupKey));
  });

  std::set<std::string> groupsInUse;
  for (const auto& [key, entry] : callTable) {
    if (HasGroupKey(entry))
      groupsInUse.insert(entry.groupKey);
  }
  std::erase_if(groupTable, [&](const auto& item) {
    return item.first != nextGroupKey && !groupsInUse.contains(item.first);
  });
  std::erase_if(refreshSnapshots_,
                [&](const auto& item) { return !groupTable.contains(item.first); });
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
