// Two-party call events: calls found running at attach time, outgoing and incoming calls, holds,
// refusals, video and the calls that vanished. Most properties of a call are asked one at a time;
// the purpose code of each request chooses the event its reply becomes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calltable/call_probes.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

namespace {

constexpr const char* kCallFailedText = "呼び出し失敗";
constexpr const char* kCallFailedAnnouncement = "呼び出しに失敗しました";

}  // namespace

// --- Calls found at attach time ---

// 1101: the running calls; each one's partner is asked for. Ids beyond the hundred slots of
// activeCallIds are left out; empty pieces of the list are no ids.
void CMainDlg::OnActiveCallsAtStart(const SkypeEvent& event) {
  if (event.value.empty())
    return;
  activeCallIds.fill(std::string());
  std::size_t stored = 0;
  for (std::string& id : reply_text::SplitList(event.value)) {
    if (id.empty())
      continue;
    if (stored == activeCallIds.size())
      break;
    activeCallIds[stored++] = std::move(id);
  }
  for (std::size_t i = 0; i < stored; ++i)
    link_->RequestPartnerHandle(activeCallIds[i], purpose::kStartPartner);
}

void CMainDlg::LearnRunningCall(const std::string& callId) {
  if (callId.empty() || FindByCallId(callId) != nullptr)
    return;
  const auto record = link_->calls.find(callId);
  if (record == link_->calls.end()) {
    link_->RequestPartnerHandle(callId, purpose::kStartPartner);
    return;
  }
  const CallRecord& call = record->second;
  // One that may be the user's own call is asked about even when over: its end is that call's.
  if ((call_status::IsEnded(call.status) && !call.mayAnswerCall) ||
      (call.purpose == purpose::kIncomingType && call.callId.empty()))
    return;  // over, or its type is being asked as a call ringing here
  // A call ringing here that was left aside (its caller's entry held the user's own call with
  // that person then) is asked about again from its caller on; any other from its partner.
  if (RingsHere(callId)) {
    if (!call.partner.empty())  // else its caller is still being asked for
      link_->RequestPartnerHandle(callId, purpose::kIncomingPartner);
    return;
  }
  link_->RequestPartnerHandle(callId, purpose::kStartPartner);
}

// 1103: the partner of a running call.
void CMainDlg::OnStartCallPartner(const SkypeEvent& event) {
  if (HasOwnCallWith(event.subject, event.callId) || FindByCallId(event.callId) != nullptr)
    return;  // the user's own, or learned already (asked twice: as it routed, and by the poll)
  CallEntry& entry = book_.Open(event.subject);
  entry.callId = event.callId;
  entry.elapsedSeconds = 0;
  entry.participantCount = 1;
  entry.participants[0] = event.subject;
  entry.groupKey = book_.NextGroupKey();
  entry.isConference = 0;
  entry.videoSending = 0;
  SetCallState(event.subject, call_state::kIdle);
  link_->RequestCallType(event.callId, purpose::kStartType);
}

// 1105: its type.
void CMainDlg::OnStartCallType(const SkypeEvent& event) {
  const std::string* key = FindByCallId(event.callId);
  if (key == nullptr)
    return;
  CallEntry& entry = *book_.FindCall(*key);
  if (event.callType != CallType::kOther)
    entry.callType = event.callType;
  link_->RequestParticipantCount(entry.callId, purpose::kStartConfCount);
}

// 1106: its participant count; two or more make it a conference, whose participants are asked
// for (at most the ten slots).
void CMainDlg::OnStartCallConfCount(const SkypeEvent& event) {
  const std::string* key = FindByCallId(event.callId);
  if (key == nullptr)
    return;
  const int count = reply_text::LeadingInt(event.value);
  CallEntry& entry = *book_.FindCall(*key);
  const std::string callId = entry.callId;
  if (count < 2) {
    link_->RequestPartnerDisplayName(callId, purpose::kStartDisplayName);
    return;
  }
  entry.participantCount = count;
  entry.isConference = 1;
  for (int k = 0; k < ParticipantRequests(count); ++k)
    link_->RequestParticipant(callId, k, purpose::kStartConfParticipant);
}

// 1104: the partner's display name.
void CMainDlg::OnStartCallDisplayName(const SkypeEvent& event) {
  const std::string* key = FindByCallId(event.callId);
  if (key == nullptr)
    return;
  CallEntry& entry = *book_.FindCall(*key);
  entry.displayName = event.value;
  link_->RequestConferenceId(entry.callId, purpose::kStartConfId);
}

// 1108: the conference id. Below 1 the call is a call of its own, with a new numeric group;
// otherwise it is a leg of the conference "C<id>".
void CMainDlg::OnStartCallConfId(const SkypeEvent& event) {
  std::vector<std::string> keys;
  for (const auto& [key, entry] : book_.Calls()) {
    if (entry.callId == event.callId)
      keys.push_back(key);
  }
  for (const std::string& key : keys) {
    CallEntry& entry = *book_.FindCall(key);
    if (reply_text::LeadingInt(event.value) < 1) {
      // The entry follows its group: calls discovered side by side must not share one key.
      entry.groupKey = book_.TakeGroupKey();
      CallGroup& group = book_.OpenGroup(entry.groupKey);
      group.members[0] = key;
      group.memberCallIds[0] = event.callId;
      group.memberCount = 1;
      group.elapsedSeconds = 0;
      group.holdTogether = 1;
      group.active = 0;
    } else {
      entry.groupKey = "C" + event.value;
      entry.isConference = 1;
      CallGroup& group = book_.OpenGroup(entry.groupKey);
      const bool member =
          std::find(group.members.begin(), group.members.end(), key) != group.members.end();
      for (std::size_t slot = 0; slot < kCallSlots && !member; ++slot) {
        if (!group.members[slot].empty())
          continue;
        group.members[slot] = key;
        group.memberCallIds[slot] = event.callId;
        group.memberCount = static_cast<int>(slot) + 1;
        group.elapsedSeconds = 0;
        group.holdTogether = 1;
        group.active = 1;
        break;
      }
    }
    link_->RequestVideoStatus(event.callId, purpose::kStartVideoStatus);
  }
}

// 1501: whether video can be sent; then the call's status, whose reply sets its state.
void CMainDlg::OnVideoStatusAnswer(const SkypeEvent& event) {
  const std::string* key = FindByCallId(event.callId);
  if (key == nullptr)
    return;
  link_->videoCapable = CanSendVideo(event.video) ? 1 : 0;
  link_->RequestCallStatus(book_.Call(*key).callId);
}

// --- Outgoing two-party calls ---

// Whether the event's call is the one its partner's entry holds. An event about another call (a
// call from the same person left to Skype's own window while the user's own call with that
// person holds the entry, or one learned while it did) is not the entry's to act on; a call the
// book holds nowhere is asked about once more, unless the event ends it.
bool CMainDlg::EntryHoldsCall(const SkypeEvent& event, bool ends) {
  const CallEntry* entry = book_.FindCall(event.subject);
  if (entry != nullptr && entry->callId == event.callId)
    return true;
  if (!ends && HasCallId(event.callId) && FindByCallId(event.callId) == nullptr)
    link_->RequestPartnerHandle(event.callId, purpose::kStartPartner);
  return false;
}

// 1205: the call placed by this user is being connected; it becomes the call shown.
void CMainDlg::OnOutgoingRouting(const SkypeEvent& event) {
  CallEntry& entry = book_.Open(event.subject);
  entry.callId = event.callId;
  entry.participantCount = 1;
  entry.elapsedSeconds = 0;
  entry.participants[0] = event.subject;
  entry.isConference = 0;
  SetCallState(event.subject, call_state::kConnecting);
  currentPartner = event.subject;
  ShowCallStatus(event.subject);
  AppendCallHistory(false, event.subject);
  // Skype may have told more of the call while its partner was asked: that status is taken now.
  // An end pressed meanwhile is not sent to a call the link has read is over.
  const std::string partner = event.subject;
  const std::string callId = event.callId;
  const std::string toldMeanwhile = event.value;
  if (!toldMeanwhile.empty())
    DispatchEvent(link_->RetellStatus(callId, toldMeanwhile));
  if (ReportedEnded(callId) && pendingHangUp_ == partner)
    pendingHangUp_.clear();
  SendPendingHangUp(partner, callId);
}

// 1206
void CMainDlg::OnOutgoingRinging(const SkypeEvent& event) {
  if (!EntryHoldsCall(event, false))
    return;
  SetCallState(event.subject, call_state::kRinging);
  if (event.subject == currentPartner)
    ShowCallStatus(event.subject);
}

// 1210: in progress (answered by the partner, or resumed).
void CMainDlg::OnCallInProgress(const SkypeEvent& event) {
  if (!EntryHoldsCall(event, false))
    return;
  SetCallState(event.subject, call_state::kInProgress);
  if (event.subject == currentPartner)
    ShowCallStatus(event.subject);
  RefreshConferenceWindow(nullptr);
  if (book_.Group(book_.Call(event.subject).groupKey).active != 0)
    surface_->StartTimer(timer::kConferenceRefresh, timer::kConferenceRefreshMs);
  // The link reads Skype's texts as they come: a hold it has read since is not started into.
  const auto record = link_->calls.find(event.callId);
  if (settings_->videoautostart == 1 && record != link_->calls.end() &&
      record->second.status == call_status::kInProgress)
    StartVideoCommand(event.subject);
}

// The start-video command: video of the call that has just gone in progress, which need not be
// the one shown (a held call resumed in Skype's own window).
void CMainDlg::StartVideoCommand(const std::string& key) {
  const std::string callId = book_.Call(key).callId;
  if (HasCallId(callId))
    link_->StartVideo(callId);
}

// 1211: Skype confirms the hold this user asked for.
void CMainDlg::OnCallHeldByUs(const SkypeEvent& event) {
  if (!EntryHoldsCall(event, false))
    return;
  SetCallState(event.subject, call_state::kHeldByUs);
  if (book_.Group(book_.Call(event.subject).groupKey).active != 0)
    surface_->StopTimer(timer::kConferenceRefresh);
  // The status of the call shown says it; a call held where the user does not see it is said here.
  if (event.subject == currentPartner)
    ShowCallStatus(event.subject);
  else
    Speak(AnnouncementKind::CallState, "保留状態になりました");
  RefreshConferenceWindow(nullptr);
}

// 1219: the partner put the call on hold.
void CMainDlg::OnCallHeldByPartner(const SkypeEvent& event) {
  std::vector<std::string> keys;
  for (const auto& [key, entry] : book_.Calls()) {
    if (entry.callId == event.callId)
      keys.push_back(key);
  }
  for (const std::string& key : keys) {
    SetCallState(key, call_state::kHeldByPartner);
    if (key == currentPartner)
      ShowCallStatus(key);
    RefreshConferenceWindow(nullptr);
  }
}

// 1207, 1208
void CMainDlg::OnCallFailedOrMissed(const SkypeEvent& event, int state) {
  if (!EntryHoldsCall(event, true))
    return;
  SetCallState(event.subject, state);
  if (event.subject == currentPartner)
    ShowCallStatus(event.subject);
  ResetCallEntry(event.subject);
}

// 1227
void CMainDlg::OnCallRefused(const SkypeEvent& event) {
  if (!EntryHoldsCall(event, true))
    return;
  if (EndedConference(event.subject)) {
    Speak(AnnouncementKind::CallRefused,
          ConferenceOwnerName(event.subject) + " からの着信を応答拒否しました。");
    return;
  }
  // A call the user placed was refused by the callee; one that rang here, by the user.
  const CallEntry& entry = book_.Call(event.subject);
  const bool placedHere = entry.state == call_state::kConnecting ||
                          entry.state == call_state::kRinging || IsOutgoing(entry.callType);
  const std::string name = settings_->ViewMode == 1 ? entry.displayName : event.subject;
  SetCallState(event.subject, call_state::kFinished);
  if (event.subject == currentPartner)
    ShowCallStatus(event.subject);
  ResetCallEntry(event.subject);
  Speak(AnnouncementKind::CallRefused, placedHere
                                           ? CallerName(event.subject) + "さんが通話を拒否しました"
                                           : name + " からの着信を応答拒否しました。");
}

// 1204: a call ended. The call of a conference's first member ends the whole conference.
void CMainDlg::OnCallFinished(const SkypeEvent& event) {
  std::string name = event.subject;
  if (const std::string* key = FindByCallId(event.callId)) {
    const CallEntry& entry = book_.Call(*key);
    name = *key;
    // A conference that rang in and ended while its participants were still being asked for
    // has no group yet: its caller's entry alone ends.
    if (entry.isConference != 0 && HasGroupKey(entry)) {
      const std::string& first = book_.Group(entry.groupKey).members[0];
      if (!first.empty())
        name = first;
    }
  } else if (const CallEntry* entry = book_.FindCall(name);
             entry == nullptr || (HasCallId(entry->callId) && entry->callId != event.callId)) {
    return;  // a call the book never held, or the entry holds another call
  }
  if (book_.Call(name).isConference != 0 && HasGroupKey(book_.Call(name))) {
    EndConference(name);
    return;
  }
  const bool wasLive = IsLiveCall(book_.Calls(), name);
  SetCallState(name, call_state::kFinished);
  if (name == currentPartner) {
    ShowCallStatus(name);
  } else if (wasLive) {
    // A call not shown (held while another one is) ends where the user does not see it.
    Speak(AnnouncementKind::CallState, CallerName(name) + "さんとの通話が終了しました");
  }
  ResetCallEntry(name);
}

// A conference that rang in and was refused or given up ends whole: its other participants
// were told as in progress and must not stay so. False for a call that is no conference.
bool CMainDlg::EndedConference(const std::string& key) {
  const auto entry = book_.Calls().find(key);
  if (entry == book_.Calls().end() || entry->second.isConference == 0 ||
      !HasGroupKey(entry->second))
    return false;
  const std::string first = book_.Group(entry->second.groupKey).members[0];
  EndConference(first.empty() ? key : first);
  return true;
}

std::string CMainDlg::ConferenceOwnerName(const std::string& key) {
  const CallEntry& entry = book_.Call(key);
  return settings_->ViewMode == 1 ? entry.displayName : key;
}

// 1262: the callee is busy with another call; the user hears why the call did not connect.
void CMainDlg::OnCallBusy(const SkypeEvent& event) {
  if (!EntryHoldsCall(event, true))
    return;
  const std::string name = event.subject;
  SetCallState(name, call_state::kBusy);
  if (name == currentPartner)
    ShowCallStatus(name);
  ResetCallEntry(name);
}

// 1260: Skype refused the CALL itself (an unknown Skype name, for one). No call exists, so the
// pending call ends here: the button takes its start form again, the status shows the failure
// and nothing is sent later on its behalf.
void CMainDlg::OnCallCommandRefused(const SkypeEvent& event) {
  const std::string name = event.subject;
  if (pendingHangUp_ == name)
    pendingHangUp_.clear();
  SetCallState(name, call_state::kFailed);
  if (name == currentPartner)
    ShowCallStatus(name);
  ResetCallEntry(name);
}

// 1261: Skype refused the conference call. The conference stays set up as it was; the status
// shows the failure.
void CMainDlg::OnConferenceCommandRefused(const SkypeEvent& event) {
  const CallEntry& entry = book_.Call(event.subject);
  if (entry.isConference == 0 || book_.Call(currentPartner).groupKey != entry.groupKey)
    return;
  ShowCallStatus(currentPartner);
  surface_->SetText(IDC_CALL_STATUS, kCallFailedText);
  Speak(AnnouncementKind::CallState, kCallFailedAnnouncement);
}

// --- Incoming two-party calls ---

// Whether Skype still has the call ringing here. Each step of the chain that identifies an
// incoming call asks before it goes on: the caller may give up, or the call be answered in
// Skype's own window, while Parlino still asks about it.
bool CMainDlg::RingsHere(const std::string& callId) const {
  const auto record = link_->calls.find(callId);
  return record != link_->calls.end() && record->second.status == call_status::kRingingIn;
}

// Whether the user's own call with this person (placed, or still being placed) holds the
// person's entry, so that a call from the same person ringing in meanwhile must not take it: the
// table keeps one call per person, and the call ringing in is left to Skype's own window.
bool CMainDlg::HasOwnCallWith(const std::string& name, const std::string& callId) const {
  if (link_->pendingCall.active == 1 && link_->pendingCall.text1 == name)
    return true;
  const auto entry = book_.Calls().find(name);
  return entry != book_.Calls().end() && entry->second.state != call_state::kIdle &&
         entry->second.callId != callId && IsLiveCall(book_.Calls(), name);
}

// Whether a call from this person rings here (one being asked about included).
bool CMainDlg::CallRingsHereFrom(const std::string& name) const {
  return std::any_of(link_->calls.begin(), link_->calls.end(), [&](const auto& item) {
    return item.second.partner == name && item.second.status == call_status::kRingingIn;
  });
}

// Whether Skype has reported the call ended: a late answer about it (a conference leg's partner,
// a participant of a refresh cycle) changes nothing any more.
bool CMainDlg::ReportedEnded(const std::string& callId) const {
  const auto record = link_->calls.find(callId);
  return record != link_->calls.end() && call_status::IsEnded(record->second.status);
}

// 1203 -> TYPE, 1226 -> PARTNER_HANDLE
void CMainDlg::OnIncomingRinging(const SkypeEvent& event) {
  link_->RequestCallType(event.callId, purpose::kIncomingType);
}

void CMainDlg::OnIncomingCallType(const SkypeEvent& event) {
  if (!RingsHere(event.callId))
    return;
  link_->RequestPartnerHandle(event.callId, purpose::kIncomingPartner);
}

// 1215: the caller. Skype needs a moment before it reports the participant count of a call that
// has just rung in; the count is asked one second later from a timer of this call's own, so that
// nothing waits and several calls can ring in at once.
void CMainDlg::OnPartnerHandle1202(const SkypeEvent& event) {
  book_.LearnCaller(event.callId, event.subject);
  // Asked twice (by the chain, and by the poll for a call that was left aside): an entry that
  // presents the call already is not started over.
  if (const CallEntry* held = book_.FindCall(event.subject);
      held != nullptr && held->callId == event.callId && held->state != call_state::kIdle)
    return;
  // The link has read the texts that wait for this handler: an answer among them makes the call
  // the one in progress once it is handled, and the caller's entry is taken for it now.
  const bool answerWaits =
      std::any_of(textsWaiting_.begin(), textsWaiting_.end(), [&](const WaitingText& text) {
        return text.event.code == skype_event::kIncomingAnswered &&
               text.event.callId == event.callId;
      });
  if (!RingsHere(event.callId) && !answerWaits) {
    // Answered in Skype's own window meanwhile: it is learned as a call found running.
    const auto record = link_->calls.find(event.callId);
    if (record != link_->calls.end() && record->second.status == call_status::kInProgress)
      link_->RequestPartnerHandle(event.callId, purpose::kStartPartner);
    return;
  }
  if (HasOwnCallWith(event.subject, event.callId))
    return;
  CallEntry& entry = book_.Open(event.subject);
  entry.callId = event.callId;
  entry.elapsedSeconds = 0;
  entry.participantCount = 1;
  entry.participants[0] = event.subject;
  // No group yet: it gets one when it is presented or answered. A key taken on trust from
  // nextGroupKey would be the key of the next call the user prepares meanwhile.
  entry.groupKey = std::string("0");
  entry.isConference = 0;
  entry.videoSending = 0;
  SetCallState(event.subject, call_state::kIdle);

  for (int id = timer::kIncomingCountWaitFirst;
       id < timer::kIncomingCountWaitFirst + timer::kIncomingCountWaitSlots; ++id) {
    if (incomingCountWaits_.count(id) != 0)
      continue;
    incomingCountWaits_[id] = event.callId;
    surface_->StartTimer(id, timer::kIncomingCountWaitMs);
    return;
  }
  // Every waiting slot is taken: ask at once rather than lose the call.
  link_->RequestParticipantCount(event.callId, purpose::kIncomingConfCount);
}

void CMainDlg::OnIncomingCountWaitOver(int timerId) {
  surface_->StopTimer(timerId);
  const auto wait = incomingCountWaits_.find(timerId);
  if (wait == incomingCountWaits_.end())
    return;
  const std::string callId = wait->second;
  incomingCountWaits_.erase(wait);
  if (!RingsHere(callId))
    return;
  link_->RequestParticipantCount(callId, purpose::kIncomingConfCount);
}

// 1222: one caller, or a conference ringing in (at most the ten slots are asked for).
void CMainDlg::OnConfCount1502(const SkypeEvent& event) {
  if (!RingsHere(event.callId) || HasOwnCallWith(event.subject, event.callId))
    return;
  const int count = reply_text::LeadingInt(event.value);
  if (count < 2) {
    link_->RequestPartnerDisplayName(event.callId, purpose::kIncomingDisplayName);
    return;
  }
  CallEntry& entry = book_.Open(event.subject);
  entry.participantCount = count;
  entry.isConference = 1;
  if (conferencesAwaited_.empty())
    surface_->StartTimer(timer::kConferenceAnswersWait, timer::kConferenceAnswersWaitMs);
  conferencesAwaited_.insert(event.callId);
  for (int k = 0; k < ParticipantRequests(count); ++k)
    link_->RequestParticipant(event.callId, k, purpose::kIncomingConfParticipant);
}

// 1216: the caller's display name; the call now rings here and is presented.
void CMainDlg::OnDisplayName1302(const SkypeEvent& event) {
  if (!RingsHere(event.callId) || HasOwnCallWith(event.subject, event.callId))
    return;
  book_.NameCaller(event.callId, event.value);
  CallEntry& entry = book_.Open(event.subject);
  entry.displayName = event.value;
  SetCallState(event.subject, call_state::kIncoming);
  // The entry follows its group, also when another call took a group since it rang in.
  GiveIncomingCallItsGroup(event.subject, event.callId);
  PresentIncomingCall();
  AppendCallHistory(true, event.subject);
}

void CMainDlg::GiveIncomingCallItsGroup(const std::string& caller, const std::string& callId) {
  book_.StartGroup(caller, callId, 0);
}

// The incoming call list shows the new call: refilled when open, else opened.
void CMainDlg::PresentIncomingCall() {
  dialogs_.incomingCalls->Present(surface_->Handle());
}

// 1217: answered, here or in Skype's own window; the call becomes the one shown. A call
// answered before its caller was known is learned as a call found running.
void CMainDlg::OnIncomingAnswered(const SkypeEvent& event) {
  if (event.subject.empty()) {
    const auto record = link_->calls.find(event.callId);
    if (record == link_->calls.end() || record->second.handlePurpose != purpose::kIncomingPartner)
      link_->RequestPartnerHandle(event.callId, purpose::kStartPartner);
    return;
  }
  if (HasOwnCallWith(event.subject, event.callId))
    return;
  currentPartner = event.subject;
  CallEntry& entry = book_.Open(event.subject);
  // The answered call is the entry's, also when the user's own call with the caller took the
  // entry and ended while this one was still being asked about.
  entry.callId = event.callId;
  if (!HasGroupKey(entry)) {
    // Answered before it was presented: it still needs its name and a group of its own.
    if (entry.displayName.empty()) {
      const auto contact = link_->friends.find(event.subject);
      if (contact != link_->friends.end())
        entry.displayName = contact->second.fullName;
    }
    GiveIncomingCallItsGroup(event.subject, event.callId);
  }
  SetCallState(event.subject, call_state::kInProgress);
  if (book_.Group(book_.Call(event.subject).groupKey).active != 0)
    surface_->StartTimer(timer::kConferenceRefresh, timer::kConferenceRefreshMs);
  UpdatePartnerDisplay();
}

// 1221: the caller gave up. The incoming call list follows through SetCallState.
void CMainDlg::OnIncomingMissed(const SkypeEvent& event) {
  const IncomingCaller* caller = book_.Caller(event.callId);
  if (caller == nullptr || caller->handle.empty())
    return;
  const std::string name = caller->handle;
  if (book_.Call(name).callId != event.callId)
    return;  // the caller's entry belongs to another call by now
  if (EndedConference(name))
    return;
  // The call is over: nothing may be sent to it later on the entry's behalf (an end pressed
  // while the user's own call with the same person is being placed).
  ResetCallEntry(name);
}

// --- Video ---

// 1502
void CMainDlg::OnVideoStatusChanged(const SkypeEvent& event) {
  link_->videoCapable = CanSendVideo(event.video) ? 1 : 0;
  if (event.subject == currentPartner)
    ShowCallStatus(event.subject);
}

// 1503
void CMainDlg::OnVideoSendStatus(const SkypeEvent& event) {
  CallEntry* entry = book_.FindCall(event.subject);
  if (entry == nullptr)
    return;  // a call the book does not hold
  if (event.videoSend == VideoStream::kRunning) {
    entry->videoSending = 1;
  } else if (event.videoSend == VideoStream::kAvailable) {
    entry->videoSending = 0;
  }
  if (event.subject == currentPartner)
    ShowCallStatus(event.subject);
}

// --- Vanished calls ---

// 1601: the periodic poll. A listed call the book does not hold is learned; an empty list means
// no call runs any more, so every call still shown as running is reset.
void CMainDlg::OnActiveCallsPoll(const SkypeEvent& event) {
  if (!reply_text::Trimmed(event.value).empty()) {
    for (const std::string& id : reply_text::SplitList(event.value)) {
      if (!id.empty())
        LearnRunningCall(id);
    }
    return;
  }
  std::vector<std::string> running;
  for (const auto& [key, entry] : book_.Calls()) {
    if (entry.state > call_state::kIdle)
      running.push_back(key);
  }
  for (const std::string& key : running)
    ResetCallEntry(key);
  RefreshConferenceWindow(nullptr);
  ShowPartnerName(currentPartner);
  ShowCallStatus(currentPartner);
  RefreshCallMenus();
  surface_->StopTimer(timer::kConferenceRefresh);
}

}  // namespace parlino
