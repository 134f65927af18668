// Conference events. A conference is one CallEntry per participant, tied together by one
// CallGroup whose members list the participants in slot order and whose ownerKey names the entry
// that stands for the whole conference. Participant replies name a slot ("CONF_PARTICIPANT k");
// a reply for a slot beyond the ten is ignored, and counts above ten ask for ten.
#include <algorithm>
#include <optional>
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

bool IsMember(const CallGroup& group, std::string_view name) {
  const int used = ParticipantRequests(group.memberCount);
  return std::find(group.members.begin(), group.members.begin() + used, name) !=
         group.members.begin() + used;
}

// A participant whom the refresh cycle finds in the conference but who is no leg of its group
// yet (someone the others added) becomes a leg like the others: the conference's call, its
// group, the conference flag. Legs already in the group keep their own call ids.
void JoinAsLeg(CallEntry& participant, const std::string& groupKey, const std::string& callId,
               const ParticipantReply& reply) {
  if (participant.groupKey == groupKey && participant.isConference != 0)
    return;
  participant.participants[0] = reply.name;
  participant.callId = callId;
  participant.groupKey = groupKey;
  if (participant.displayName.empty())
    participant.displayName = reply.displayName;
  participant.isConference = 1;
  participant.videoSending = 0;
}

// A participant's entry as a participant reply of a conference found running or ringing in makes
// it: a leg of the conference's call in its group, with the name and state Skype reported.
void FillParticipantEntry(CallEntry& participant, const ParticipantReply& reply,
                          const std::string& callId, const std::string& groupKey,
                          bool ringingHere) {
  participant.participants[0] = reply.name;
  participant.callId = callId;
  participant.groupKey = groupKey;
  participant.displayName = reply.displayName;
  participant.isConference = 1;
  participant.videoSending = 0;
  participant.state = ParticipantState(reply.status, ringingHere);
}

}  // namespace

// The entry that stands for the conference of a participant reply: the participant itself for
// slot 0, else the owner of the group of the first entry with the reply's call id. Nothing when
// that entry has no group or the book holds no entry of its owner.
const std::string* CMainDlg::ParticipantOwner(int slot, const ParticipantReply& reply,
                                              const SkypeEvent& event) {
  if (slot == 0)
    return &book_.Calls().find(reply.name)->first;
  const std::string* found = FindByCallId(event.callId);
  if (found == nullptr || !HasGroupKey(book_.Call(*found)))
    return nullptr;
  const std::string& owner = book_.Group(book_.Call(*found).groupKey).ownerKey;
  if (owner.empty() || book_.FindCall(owner) == nullptr)
    return nullptr;
  return &book_.Calls().find(owner)->first;
}

// The group of a conference being gathered: a new one at slot 0, taken at once, so that a call
// prepared or ringing in while the other participants are still asked for cannot take the same
// key; the owner's for the other slots.
std::string CMainDlg::ConferenceGroupKey(int slot, const std::string& owner) {
  if (slot == 0)
    return book_.TakeGroupKey();
  return book_.Call(owner).groupKey;
}

void CMainDlg::ShowConferenceIfShown(const CallGroup& group) {
  if (group.members[0] != currentPartner)
    return;
  ShowPartnerName(currentPartner);
  ShowCallStatus(currentPartner);
}

// The conference status window, when open, refreshes; with a group it first learns the group's
// member count.
void CMainDlg::RefreshConferenceWindow(const CallGroup* withMemberCount) {
  if (!WindowExists(dialogs_.conferenceStatus.get()))
    return;
  if (withMemberCount != nullptr)
    dialogs_.conferenceStatus->SetMemberCount(std::max(withMemberCount->memberCount, 0));
  dialogs_.conferenceStatus->RefreshConferenceStatus();
}

void CMainDlg::CloseConferenceWindow() {
  if (WindowExists(dialogs_.conferenceStatus.get()))
    dialogs_.conferenceStatus->CloseAfterConference();
}

// --- Conference found at attach time ---

// 1107: one participant of a running conference; its group takes nextGroupKey, which moves on
// once the last participant has been told.
void CMainDlg::OnStartCallConfParticipant(const SkypeEvent& event) {
  const std::optional<int> slot = ParticipantSlot(event.index);
  if (!slot || ReportedEnded(event.callId))
    return;
  const ParticipantReply reply = ParseParticipant(event.value);
  // As for a conference ringing in: the user's own call with a participant keeps that entry.
  const bool ownCall = HasOwnCallWith(reply.name, event.callId);
  if (ownCall && *slot == 0)
    return;
  book_.Open(reply.name);
  const std::string* owner = ParticipantOwner(*slot, reply, event);
  if (owner == nullptr)
    return;
  const std::string groupKey = ConferenceGroupKey(*slot, *owner);
  if (!ownCall)
    FillParticipantEntry(book_.Open(reply.name), reply, event.callId, groupKey, false);

  const int ownerCount = book_.Call(*owner).participantCount;
  CallGroup& group = book_.OpenGroup(groupKey);
  if (*slot == 0) {
    group.members[0] = reply.name;
    group.ownerKey = reply.name;
    group.memberCallIds[0] = event.callId;
    group.memberCount = ParticipantRequests(ownerCount);
    group.elapsedSeconds = 0;
    group.holdTogether = 0;
    group.active = 1;
  } else {
    group.members[*slot] = reply.name;
  }
  if (*slot + 1 == ParticipantRequests(ownerCount))
    link_->RequestCallStatus(event.callId);
}

// --- Conference started by this user ---

// 1250: the first leg of the conference call.
void CMainDlg::OnConfFirstLegRouting(const SkypeEvent& event) {
  AppendCallHistory(false, event.subject);
  link_->RequestPartnerHandle(event.callId, purpose::kConfLegPartner);
}

// 1251: a further leg; whose it is comes with its partner handle.
void CMainDlg::OnConfLegRouting(const SkypeEvent& event) {
  for (const auto& [key, entry] : book_.Calls()) {
    if (entry.callId == event.callId && entry.state == call_state::kConnecting)
      return;
  }
  link_->RequestPartnerHandle(event.callId, purpose::kConfLegPartner);
}

// 1213: the leg of the invitee subject; its call id goes into the group.
void CMainDlg::OnPartnerHandle1201(const SkypeEvent& event) {
  if (ReportedEnded(event.callId)) {
    // The leg ended before Skype said whose it was: that invitee leaves the conference now.
    const CallEntry* invitee = book_.FindCall(event.subject);
    if (invitee != nullptr && invitee->isConference != 0 && !HasCallId(invitee->callId) &&
        HasGroupKey(*invitee))
      LeaveConference(event.subject, link_->calls.at(event.callId).status);
    return;
  }
  CallEntry& entry = book_.Open(event.subject);
  CallGroup& group = book_.OpenGroup(entry.groupKey);
  for (int slot = 0; slot < ParticipantRequests(group.memberCount); ++slot) {
    if (group.members[slot] == event.subject)
      group.memberCallIds[slot] = event.callId;
  }
  group.active = 1;
  entry.callId = event.callId;
  entry.elapsedSeconds = 0;
  entry.participants[0] = event.subject;
  entry.isConference = 1;
  entry.videoSending = 0;
  SetCallState(event.subject, call_state::kConnecting);
  if (group.members[0] == currentPartner)
    ShowCallStatus(currentPartner);
  RefreshConferenceWindow(nullptr);
  link_->RequestPartnerDisplayName(event.callId, purpose::kConfLegDisplayName);
}

// 1214
void CMainDlg::OnDisplayName1301(const SkypeEvent& event) {
  CallEntry* invitee = book_.FindCall(event.subject);
  if (invitee == nullptr)
    return;  // a late answer about a leg the book has forgotten
  invitee->displayName = event.value;
  link_->RequestCallStatus(event.callId);
}

// 1252
void CMainDlg::OnConfLegRinging(const SkypeEvent& event) {
  const std::string* found = FindByCallId(event.callId);
  if (found == nullptr)
    return;
  const std::string key = *found;
  SetCallState(key, call_state::kRinging);
  if (book_.Group(book_.Call(key).groupKey).members[0] == currentPartner)
    ShowCallStatus(currentPartner);
  RefreshConferenceWindow(nullptr);
}

// 1256
void CMainDlg::OnConfLegInProgress(const SkypeEvent& event) {
  const std::string* found = FindByCallId(event.callId);
  if (found == nullptr)
    return;
  const std::string key = *found;
  SetCallState(key, call_state::kInProgress);
  CallGroup& group = book_.OpenGroup(book_.Call(key).groupKey);
  group.active = 1;
  if (group.members[0] == currentPartner)
    ShowCallStatus(currentPartner);
  RefreshConferenceWindow(nullptr);
}

// 1253, 1254, 1255, 1257: one leg ended (failed, missed, refused as busy, finished); the member
// leaves its group, the following members move up.
void CMainDlg::OnConfLegEnded(const SkypeEvent& event, int state) {
  const std::string* found = FindByCallId(event.callId);
  if (found == nullptr)
    return;
  LeaveConference(*found, state);
}

void CMainDlg::LeaveConference(const std::string& leaving, int state) {
  const std::string key = leaving;
  const bool wasIn = book_.Call(key).state == call_state::kInProgress;
  const std::string name = CallerName(key);
  SetCallState(key, state);
  if (wasIn)
    Speak(AnnouncementKind::Conference, name + "さんが会議から抜けました");
  CallGroup& group = book_.OpenGroup(book_.Call(key).groupKey);
  const int used = ParticipantRequests(group.memberCount);
  const auto at = std::find(group.members.begin(), group.members.begin() + used, key);
  if (at != group.members.begin() + used) {
    const auto slot = static_cast<std::size_t>(at - group.members.begin());
    for (std::size_t i = slot; i + 1 < kCallSlots; ++i) {
      group.members[i] = group.members[i + 1];
      group.memberCallIds[i] = group.memberCallIds[i + 1];
    }
    group.members[kCallSlots - 1].clear();
    group.memberCallIds[kCallSlots - 1].clear();
    group.memberCount = used - 1;
  }
  if (key == currentPartner)
    currentPartner = group.members[0];
  ShowConferenceIfShown(group);
  RefreshConferenceWindow(&group);
  ResetCallEntry(key);
}

// 1263: an invitee is busy with another call: the leg ends, and the user hears who and why.
void CMainDlg::OnConfLegBusy(const SkypeEvent& event) {
  const std::string* found = FindByCallId(event.callId);
  if (found == nullptr)
    return;
  const std::string key = *found;
  const std::string& displayName = book_.Call(key).displayName;
  const std::string name = settings_->ViewMode == 1 && !displayName.empty() ? displayName : key;
  OnConfLegEnded(event, call_state::kBusy);
  Speak(AnnouncementKind::Conference, name + " は話し中です");
}

// 1258: the last leg of this user's conference ended.
void CMainDlg::OnConferenceEnded(const SkypeEvent& event) {
  const std::string* found = FindByCallId(event.callId);
  if (found == nullptr)
    return;
  const std::string key = *found;
  SetCallState(key, call_state::kFinished);
  CallGroup& group = book_.OpenGroup(book_.Call(key).groupKey);
  group.active = 0;
  RefreshConferenceWindow(nullptr);
  ResetCallEntry(key);
  ShowConferenceIfShown(group);
  CloseConferenceWindow();
}

// The call of a conference's first member (name) finished: the whole conference ends.
// A member whose entry has become a call of its own meanwhile (the user called that person
// while the conference still rang in) keeps that call.
void CMainDlg::EndConference(const std::string& name) {
  surface_->StopTimer(timer::kConferenceRefresh);
  const std::string groupKey = book_.Call(name).groupKey;
  CallGroup& group = book_.OpenGroup(groupKey);
  // Every entry of the conference ends, also one a participant refresh joined to it whose cycle
  // a refused question left out of the group's members.
  std::vector<std::string> members;
  for (const auto& [key, entry] : book_.Calls()) {
    if (entry.isConference != 0 && entry.groupKey == groupKey)
      members.push_back(key);
  }
  for (const std::string& member : members)
    SetCallState(member, call_state::kFinished);
  group.active = 0;
  RefreshConferenceWindow(nullptr);
  for (const std::string& member : members)
    ResetCallEntry(member);
  // The shown partner may be any member (chosen in the call status list), not only the first.
  if (name == currentPartner ||
      std::find(members.begin(), members.end(), currentPartner) != members.end()) {
    ShowPartnerName(currentPartner);
    ShowCallStatus(currentPartner);
  }
  CloseConferenceWindow();
}

// --- Incoming conference ---

// 1223: one participant of a conference ringing in. The owner gathers the others' names.
void CMainDlg::OnConfParticipant1602(const SkypeEvent& event) {
  const std::optional<int> slot = ParticipantSlot(event.index);
  if (!slot || !RingsHere(event.callId))
    return;  // a late reply about a conference that ended or was answered meanwhile
  const ParticipantReply reply = ParseParticipant(event.value);
  // The user's own call with a participant keeps that person's entry; with the caller, the
  // conference is left to Skype's own window.
  const bool ownCall = HasOwnCallWith(reply.name, event.callId);
  if (ownCall && *slot == 0)
    return;
  book_.Open(reply.name);
  const std::string* ownerKey = ParticipantOwner(*slot, reply, event);
  if (ownerKey == nullptr)
    return;
  const std::string owner = *ownerKey;
  CallEntry& ownerEntry = *book_.FindCall(owner);
  if (*slot + 1 < static_cast<int>(kCallSlots))
    ownerEntry.participants[*slot + 1] = reply.name;

  const std::string groupKey = ConferenceGroupKey(*slot, owner);
  if (!ownCall) {
    CallEntry& participant = book_.Open(reply.name);
    FillParticipantEntry(participant, reply, event.callId, groupKey, true);
    participant.participantCount = ownerEntry.participantCount;
    participant.elapsedSeconds = ownerEntry.elapsedSeconds;
  }

  const int ownerCount = ownerEntry.participantCount;
  CallGroup& group = book_.OpenGroup(groupKey);
  if (*slot == 0) {
    group.members[0] = reply.name;
    group.ownerKey = reply.name;
    group.memberCallIds[0] = event.callId;
    group.memberCount = ParticipantRequests(ownerCount);
    group.elapsedSeconds = 0;
    group.holdTogether = 0;
    group.active = 1;
  } else {
    group.members[*slot] = reply.name;
  }
  if (*slot + 1 == ParticipantRequests(ownerCount))
    PresentIncomingConference(owner, event.callId);
}

void CMainDlg::PresentIncomingConference(const std::string& owner, const std::string& callId) {
  if (conferencesAwaited_.erase(callId) == 0)
    return;
  if (conferencesAwaited_.empty())
    surface_->StopTimer(timer::kConferenceAnswersWait);
  // The user's own call with the host, placed while the participants were asked for, keeps the
  // host's entry: the conference is left to Skype's own window, as the host's reply would leave it.
  if (HasOwnCallWith(owner, callId))
    return;
  // The host's entry rings already (its participant reply said so): told here, once.
  const bool toldRinging = book_.Call(owner).state == call_state::kIncoming;
  SetCallState(owner, call_state::kIncoming);
  if (toldRinging)
    AnnounceRinging(owner);
  AppendCallHistory(true, owner);
  PresentIncomingCall();
}

// The caller stands in for a first participant Skype did not name.
void CMainDlg::OnConferenceAnswersWaitTick() {
  const std::set<std::string> awaited = conferencesAwaited_;
  for (const std::string& callId : awaited) {
    const IncomingCaller* caller = book_.Caller(callId);
    const std::string* key = FindByCallId(callId);
    if (RingsHere(callId) && key != nullptr && !HasGroupKey(book_.Call(*key)) &&
        caller != nullptr && !caller->handle.empty()) {
      // Whole strings are moved in: assigning a literal here trips a false -Wrestrict.
      SkypeEvent first{.code = skype_event::kConfParticipant1602,
                       .subject = std::string(),
                       .callId = callId,
                       .extra = std::string(),
                       .value = caller->handle + " INCOMING_P2P RINGING",
                       .index = std::string(1, '0')};
      OnConfParticipant1602(first);
      key = FindByCallId(callId);
    }
    if (!RingsHere(callId) || key == nullptr || !HasGroupKey(book_.Call(*key))) {
      conferencesAwaited_.erase(callId);
      continue;
    }
    const std::string owner = book_.Group(book_.Call(*key).groupKey).ownerKey;
    PresentIncomingConference(owner.empty() ? *key : owner, callId);
  }
  if (conferencesAwaited_.empty())
    surface_->StopTimer(timer::kConferenceAnswersWait);
}

// 1231: a conference call rings in whose group is known already.
void CMainDlg::OnIncomingConfRinging(const SkypeEvent& event) {
  const std::string* found = FindByCallId(event.callId);
  if (found == nullptr || !HasGroupKey(book_.Call(*found)))
    return;
  const std::string owner = book_.Group(book_.Call(*found).groupKey).ownerKey;
  SetCallState(owner, call_state::kIncoming);
  book_.TakeGroupKey();
  AppendCallHistory(true, owner);
  PresentIncomingCall();
}

// --- The participant refresh (timer 3) ---

// 1228: the participant count now. A grown conference is asked for with purpose 1604, an equal
// or smaller one with 1605; both rebuild the group.
void CMainDlg::OnConfCountChanged(const SkypeEvent& event) {
  if (ReportedEnded(event.callId))
    return;
  const std::string* found = FindByCallId(event.callId);
  if (found == nullptr || !HasGroupKey(book_.Call(*found)))
    return;
  const std::string owner = book_.Group(book_.Call(*found).groupKey).ownerKey;
  if (owner.empty())
    return;
  CallEntry& ownerEntry = *book_.FindCall(owner);
  const int oldCount = ownerEntry.participantCount;
  const int newCount = reply_text::LeadingInt(event.value);
  ownerEntry.participantCount = newCount;
  const int purposeCode =
      oldCount < newCount ? purpose::kConfGrewParticipant : purpose::kConfSameParticipant;
  for (int k = 0; k < ParticipantRequests(newCount); ++k)
    link_->RequestParticipant(event.callId, k, purposeCode);
}

// 1225: one participant's state.
void CMainDlg::OnConfParticipant1601(const SkypeEvent& event) {
  const std::optional<int> slot = ParticipantSlot(event.index);
  if (!slot || ReportedEnded(event.callId))
    return;
  const ParticipantReply reply = ParseParticipant(event.value);
  book_.Open(reply.name);
  const std::string* ownerKey = ParticipantOwner(*slot, reply, event);
  if (ownerKey == nullptr || !HasGroupKey(book_.Call(*ownerKey)))
    return;
  const std::string owner = *ownerKey;
  CallEntry& participant = book_.Open(reply.name);
  JoinAsLeg(participant, book_.Call(owner).groupKey, event.callId, reply);
  participant.state = ParticipantState(reply.status, true);
  if (*slot + 1 != ParticipantRequests(book_.Call(owner).participantCount))
    return;
  const CallGroup& group = book_.Group(book_.Call(owner).groupKey);
  ShowConferenceIfShown(group);
  RefreshConferenceWindow(&group);
}

// 1229, 1230: the group is rebuilt from the participants Skype lists now. Whoever was a member
// when the cycle began and is no member any more has left: the entry is reset, so that it no
// longer shows as in a call.
void CMainDlg::OnConfParticipantRebuild(const SkypeEvent& event) {
  const std::optional<int> slot = ParticipantSlot(event.index);
  if (!slot || ReportedEnded(event.callId))
    return;  // a late answer of a cycle whose conference has ended meanwhile
  const ParticipantReply reply = ParseParticipant(event.value);
  book_.Open(reply.name);
  const std::string* ownerKey = ParticipantOwner(*slot, reply, event);
  if (ownerKey == nullptr || !HasGroupKey(book_.Call(*ownerKey)))
    return;
  const std::string owner = *ownerKey;
  const std::string groupKey = book_.Call(owner).groupKey;
  const int ownerCount = book_.Call(owner).participantCount;
  CallGroup& group = book_.OpenGroup(groupKey);
  if (*slot == 0) {
    refreshSnapshots_[groupKey] = group.members;
    group.members[0] = reply.name;
    group.ownerKey = reply.name;
    group.memberCallIds[0] = event.callId;
    group.memberCount = ParticipantRequests(ownerCount);
    group.holdTogether = 0;
    group.active = 1;
  } else {
    group.members[*slot] = reply.name;
  }
  CallEntry& participant = book_.Open(reply.name);
  JoinAsLeg(participant, groupKey, event.callId, reply);
  participant.state = ParticipantState(reply.status, true);
  if (*slot + 1 != ParticipantRequests(ownerCount))
    return;

  // The last reply of the cycle: slots beyond the count are no members any more.
  for (auto slotLeft = static_cast<std::size_t>(std::max(group.memberCount, 0));
       slotLeft < kCallSlots; ++slotLeft) {
    group.members[slotLeft].clear();
    group.memberCallIds[slotLeft].clear();
  }
  const auto snapshot = refreshSnapshots_.find(groupKey);
  if (snapshot != refreshSnapshots_.end()) {
    const auto before = snapshot->second;
    refreshSnapshots_.erase(snapshot);
    for (const std::string& name : before) {
      if (name.empty() || IsMember(group, name))
        continue;
      if (name == currentPartner)
        currentPartner = group.members[0];
      ResetCallEntry(name);
    }
  }
  ShowConferenceIfShown(group);
  RefreshConferenceWindow(&group);
}

}  // namespace parlino
