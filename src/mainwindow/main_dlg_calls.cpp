#include <algorithm>

#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"
#include "speech/announcement_texts.h"

namespace parlino {

// The call status list lists every call under way, not only the one shown, and the incoming
// call list every call that rang here: both follow each change.
void CMainDlg::SetCallState(const std::string& key, int state) {
  CallEntry& entry = book_.Open(key);
  const bool changed = entry.state != state;
  const int previous = entry.state;
  const bool wasRinging = entry.state == call_state::kIncoming;
  entry.state = state;
  if (changed)
    AnnounceCallChange(key, previous, state);
  RefreshCallMenus();
  if (changed && WindowExists(dialogs_.callStatusList.get()))
    dialogs_.callStatusList->Fill();
  if (wasRinging && state != call_state::kIncoming && WindowExists(dialogs_.incomingCalls.get()))
    dialogs_.incomingCalls->Fill();
}

// A call ringing here is announced at once and again every few seconds until it stops ringing; a
// two-party call that was being set up or rang here is announced when it connects.
void CMainDlg::AnnounceCallChange(const std::string& key, int previous, int state) {
  if (surface_ == nullptr || !settings_)
    return;
  if (state == call_state::kIncoming) {
    AnnounceRinging(key);
    return;
  }
  if (previous == call_state::kIncoming && ringingRepeats_.erase(key) != 0 &&
      ringingRepeats_.empty())
    surface_->StopTimer(main_window::timer::kCallRingingRepeat);
  const bool beingSetUp = previous == call_state::kConnecting || previous == call_state::kRinging ||
                          previous == call_state::kIncoming;
  if (book_.Call(key).isConference != 0)
    return;
  if (state == call_state::kInProgress && beingSetUp)
    Speak(AnnouncementKind::CallConnected, announcement_text::CallConnected(CallerName(key)), key);
  else if (state == call_state::kRinging && previous == call_state::kConnecting)
    Speak(AnnouncementKind::CallState, "呼び出しています", key);
  else if (state == call_state::kInProgress && previous == call_state::kHeldByUs)
    Speak(AnnouncementKind::CallState, "保留を解除しました", key);
  else if (state == call_state::kInProgress && previous == call_state::kHeldByPartner)
    Speak(AnnouncementKind::CallState, "相手が保留を解除しました", key);
}

// A conference ringing in is told as one, by its host's name.
std::string CMainDlg::RingingText(const std::string& key) {
  if (book_.Call(key).isConference != 0)
    return CallerName(key) + "さんから会議の着信です";
  return announcement_text::CallRinging(CallerName(key));
}

void CMainDlg::AnnounceRinging(const std::string& key) {
  Speak(AnnouncementKind::CallRinging, RingingText(key), key);
  if (ringingRepeats_.empty()) {
    surface_->StartTimer(main_window::timer::kCallRingingRepeat,
                         main_window::timer::kCallRingingRepeatMs);
  }
  ringingRepeats_.insert(key);
}

void CMainDlg::OnCallRingingRepeatTick() {
  for (auto it = ringingRepeats_.begin(); it != ringingRepeats_.end();) {
    const auto entry = book_.Calls().find(*it);
    if (entry == book_.Calls().end() || entry->second.state != call_state::kIncoming) {
      it = ringingRepeats_.erase(it);
      continue;
    }
    Speak(AnnouncementKind::CallRinging, RingingText(*it), *it);
    ++it;
  }
  if (ringingRepeats_.empty())
    surface_->StopTimer(main_window::timer::kCallRingingRepeat);
}

// The display name when display names are in use and Skype gave one, else the Skype name.
std::string CMainDlg::CallerName(const std::string& key) {
  const std::string& displayName = book_.Call(key).displayName;
  return settings_->ViewMode == 1 && !displayName.empty() ? displayName : key;
}

// The partner's name, display name, elapsed time and call type stay, so that the window can
// still show who was called after the call ended.
void CMainDlg::ResetCallEntry(const std::string& key) {
  book_.EndLeg(key);
  SetCallState(key, call_state::kIdle);
}

// A contact removed from Skype leaves the call table and the link's contact caches.
int CMainDlg::RemoveCall(const std::string& key) {
  book_.Remove(key);
  if (link_) {
    link_->friends.erase(key);
    std::erase(link_->friendList, key);
  }
  return 1;
}

// The call status list is offered while any real call is under way, the incoming call list
// while any call waits to be answered.
void CMainDlg::RefreshCallMenus() {
  bool underWay = false;
  bool waiting = false;
  for (const auto& [key, entry] : book_.Calls()) {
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
