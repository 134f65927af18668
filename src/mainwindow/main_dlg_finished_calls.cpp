// When the main window has the book forget calls that are over, so that it holds what is live or
// shown and does not grow with every call of a long run.
#include "calltable/call_probes.h"
#include "conference/conference_status_dlg.h"
#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino {

// Run between the texts the window handles, and once the last has been handled: no handler
// holds a reference into the book then. The window keeps the partner shown and a partner a call
// being placed or hung up waits on; the conference status window keeps its conference's members
// until it closes.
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
  // The link reads a text as it comes; the window handles it in its turn. A call is over for the
  // window once it has handled the text that ended it.
  kept.callOver = [this](const std::string& callId) {
    const auto call = link_->calls.find(callId);
    return call == link_->calls.end() ||
           (call->second.endedOrder != 0 && call->second.endedAtText <= textsTakenUp_);
  };
  book_.ForgetWhatIsOver(kept);
  std::erase_if(refreshSnapshots_,
                [&](const auto& item) { return !book_.Groups().contains(item.first); });
}

}  // namespace parlino
