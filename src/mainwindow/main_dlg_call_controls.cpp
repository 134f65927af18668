// The call controls: choosing the partner, starting and ending a call or conference, hold and
// resume, video, the conference set-up, the conference status window and the call status list.
// They only send commands; the state changes arrive later as Skype's events.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calls/call_error_texts.h"
#include "calltable/call_probes.h"
#include "calltable/format_duration.h"
#include "contacts/contact_names.h"
#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino {

namespace {
constexpr const char* kEndConferenceQuestion = "会議を終了してよろしいですか？";
constexpr const char* kEndConferenceCaption = "会議終了";
constexpr const char* kApplicationName = "Parlino";

// A CALL that Skype has not answered yet (no ROUTING, no refusal) is a call under way: the link
// keeps one such call, and a second CALL would take the first one's ROUTING.
bool CallBeingPlaced(const SkypeLink& link) {
  return link.pendingCall.active == 1 || link.pendingConference.active == 1;
}

}  // namespace

bool CMainDlg::OnCallControlCommand(int commandId) {
  if (surface_ == nullptr || !link_ || !settings_)
    return false;
  switch (commandId) {
    case ID_CALL_CHOOSE_PARTNER:
    case IDC_CHOOSE_PARTNER_BUTTON:
      ChoosePartner();
      return true;
    case ID_CALL_START:
    case ID_CALL_END:
    case ID_CONFERENCE_START:
    case ID_CONFERENCE_END:
    case IDC_CALL_BUTTON:
      if (callButtonStarts == 1)
        StartCall();
      else
        EndCall();
      return true;
    case ID_CALL_HOLD:
      HoldCall();
      return true;
    case ID_CALL_RESUME:
      ResumeCall();
      return true;
    case IDC_HOLD_BUTTON:
      if (book_.Call(currentPartner).state == call_state::kHeldByUs)
        ResumeCall();
      else
        HoldCall();
      return true;
    case ID_VIDEO_START:
      link_->StartVideo(book_.Call(currentPartner).callId);
      return true;
    case ID_VIDEO_STOP:
      link_->StopVideo(book_.Call(currentPartner).callId);
      return true;
    case IDC_VIDEO_BUTTON:
      if (book_.Call(currentPartner).videoSending != 0)
        link_->StopVideo(book_.Call(currentPartner).callId);
      else
        link_->StartVideo(book_.Call(currentPartner).callId);
      return true;
    case ID_CONFERENCE_CHOOSE_PARTICIPANTS:
      SetUpConference();
      return true;
    case ID_CONFERENCE_STATUS:
      OpenConferenceStatus();
      return true;
    case ID_CALL_STATUS_LIST:
      OpenCallStatusList();
      return true;
    default:
      return false;
  }
}

// Every caller returns once the box is answered, holding nothing across it.
void CMainDlg::ShowCallError(const char* text) {
  ShowBox(text, call_errors::kCaption, mb::kIconError);
}

// Whether a modal dialog just shown left the window and its objects as they were: anything may
// happen inside its message loop, shutdown included.
bool CMainDlg::StillRunning() const {
  return !shutDown_ && surface_ != nullptr && link_ && settings_;
}

void CMainDlg::PrepareCallEntry(const std::string& partner) {
  CallEntry& entry = book_.Open(partner);
  entry.participantCount = 1;
  entry.elapsedSeconds = 0;
  entry.participants[0] = partner;
  if (partner == kEchoTestName) {
    entry.displayName = kEchoTestDisplayName;
  } else {
    const auto contact = link_->friends.find(partner);
    entry.displayName = contact == link_->friends.end() ? std::string() : contact->second.fullName;
  }
  entry.isConference = 0;
  entry.videoSending = 0;
  book_.StartGroup(partner, std::string(), 1);
  SetCallState(partner, call_state::kIdle);
}

// A call that starts or rings in while the picker is open counts as much as one before it.
void CMainDlg::ChoosePartner() {
  if (ActiveCallKey(book_.Calls()) != kNoPartner) {
    ShowCallError(call_errors::kCallDuringCall);
    return;
  }
  CCallDlg* picker = dialogs_.partnerPicker.get();
  picker->SetMode(CCallDlg::kCallPartner);
  if (RunModalWindow(*picker) != mb::kIdOk || !StillRunning())
    return;
  const std::string chosen = picker->ChosenName();
  if (ActiveCallKey(book_.Calls()) != kNoPartner) {
    ShowCallError(call_errors::kCallDuringCall);
    return;
  }
  currentPartner = chosen;
  if (IsLiveCall(book_.Calls(), chosen)) {
    MakePartnerCurrent(chosen);
    return;
  }
  PrepareCallEntry(chosen);
  ShowCallStatus(chosen);
  ShowPartnerName(chosen);
  ShowCallTime(0);
  UpdateCallButton(1);
}

// The button shows its end form before the command goes out: Skype may answer, even end the
// call, from inside the send, and its events then set the form that holds.
void CMainDlg::StartCall() {
  if (ActiveCallKey(book_.Calls()) != kNoPartner || CallBeingPlaced(*link_)) {
    ShowCallError(call_errors::kCallDuringCall);
    return;
  }
  const CallEntry& entry = book_.Call(currentPartner);
  if (entry.participants[0].empty() || entry.participants[0] == kNoPartner) {
    ShowCallError(call_errors::kNoPartner);
    return;
  }
  if (entry.state == call_state::kHeldByUs) {
    const std::string callId = entry.callId;
    UpdateCallButton(0);
    link_->ResumeCall(callId);
    return;
  }
  // The entry of a conference ringing in from the person shown is no conference of the user's:
  // the call button calls that person.
  if (entry.isConference != 0 && !CallRingsHereFrom(currentPartner)) {
    const std::array<std::string, kCallSlots> invitees = entry.participants;
    for (const std::string& name : invitees) {
      if (!name.empty() && !IsSingleSkypeName(name)) {
        ShowCallError(call_errors::kNoPartner);
        return;
      }
    }
    UpdateCallButton(0);
    link_->PlaceConferenceCall(invitees);
    return;
  }
  if (!IsSingleSkypeName(currentPartner)) {
    ShowCallError(call_errors::kNoPartner);
    return;
  }
  const std::string partner = currentPartner;
  pendingHangUp_.clear();
  UpdateCallButton(0);
  link_->PlaceCall(partner);
}

// A call ended before Skype has given it an id is ended as soon as the id arrives (its
// ROUTING); finishing "call 0" would fail and leave the partner's phone ringing.
void CMainDlg::EndCall() {
  const CallEntry& entry = book_.Call(currentPartner);
  if (entry.isConference != 0) {
    const std::string groupKey = entry.groupKey;
    EndConferenceCalls(groupKey);
    return;
  }
  const std::string callId = entry.callId;
  if (HasCallId(callId)) {
    link_->EndCall(callId, 0);
    return;
  }
  if (link_->pendingCall.active == 1 && link_->pendingCall.text1 == currentPartner) {
    pendingHangUp_ = currentPartner;
    return;
  }
  // No call to end: the button goes back to what the entry's state says.
  ShowCallStatus(currentPartner);
}

void CMainDlg::EndConferenceCalls(const std::string& groupKey) {
  if (ShowBox(kEndConferenceQuestion, kEndConferenceCaption, mb::kYesNo | mb::kIconQuestion) !=
          mb::kIdYes ||
      !StillRunning())
    return;
  for (const std::string& callId : GroupCallIds(book_.Calls(), groupKey))
    link_->EndCall(callId, 0);
}

void CMainDlg::SendPendingHangUp(const std::string& partner, const std::string& callId) {
  if (pendingHangUp_.empty() || pendingHangUp_ != partner)
    return;
  pendingHangUp_.clear();
  link_->EndCall(callId, 0);
}

void CMainDlg::HoldCall() {
  const CallEntry& entry = book_.Call(currentPartner);
  if (entry.isConference != 0 && book_.Group(entry.groupKey).holdTogether != 0) {
    const std::array<std::string, kCallSlots> callIds = book_.Group(entry.groupKey).memberCallIds;
    for (const std::string& callId : callIds) {
      if (!callId.empty())
        link_->HoldCall(callId);
    }
    return;
  }
  const std::string callId = entry.callId;
  link_->HoldCall(callId);
}

void CMainDlg::ResumeCall() {
  const CallEntry& entry = book_.Call(currentPartner);
  const std::string callId = entry.callId;
  if (entry.isConference != 0) {
    const CallGroup& group = book_.Group(entry.groupKey);
    if (group.holdTogether != 0) {
      if (ActiveCallKey(book_.Calls()) != kNoPartner) {
        ShowCallError(call_errors::kResumeDuringCall);
        return;
      }
      const std::array<std::string, kCallSlots> callIds = group.memberCallIds;
      for (const std::string& memberCallId : callIds) {
        if (!memberCallId.empty())
          link_->ResumeCall(memberCallId);
      }
      return;
    }
    if (const std::string* other = ActiveCallOutsideGroup(book_.Calls(), entry.groupKey)) {
      const std::string otherName = *other;
      ShowBox(otherName, kApplicationName, mb::kOk);
      if (StillRunning())
        ShowCallError(call_errors::kResumeDuringCall);
      return;
    }
    link_->ResumeCall(callId);
    return;
  }
  if (ActiveCallKey(book_.Calls()) != kNoPartner) {
    ShowCallError(call_errors::kResumeDuringCall);
    return;
  }
  link_->ResumeCall(callId);
}

// The participants are checked again once the dialog returns: a call may have started or rung
// in meanwhile, and an entry under way must not be turned into a conference member.
void CMainDlg::SetUpConference() {
  if (ActiveCallKey(book_.Calls()) != kNoPartner || CallBeingPlaced(*link_)) {
    ShowCallError(call_errors::kConferenceDuringCall);
    return;
  }
  CConferenceDlg* dialog = dialogs_.conference.get();
  if (RunModalWindow(*dialog) != mb::kIdOk || !StillRunning())
    return;
  const std::array<std::string, kCallSlots> names = dialog->ChosenNames();
  if (names[0].empty())
    return;
  bool busy = ActiveCallKey(book_.Calls()) != kNoPartner || CallBeingPlaced(*link_);
  for (const std::string& name : names)
    busy = busy || (!name.empty() && IsLiveCall(book_.Calls(), name));
  if (busy) {
    ShowCallError(call_errors::kConferenceDuringCall);
    return;
  }

  const std::string groupKey = book_.TakeGroupKey();
  auto join = [&](const std::string& name) {
    CallEntry& member = book_.Open(name);
    member.elapsedSeconds = 0;
    member.participants[0] = name;
    const auto contact = link_->friends.find(name);
    member.displayName = contact == link_->friends.end() ? std::string() : contact->second.fullName;
    member.isConference = 1;
    member.videoSending = 0;
    member.groupKey = groupKey;
  };
  currentPartner = names[0];
  join(names[0]);
  int count = 1;
  for (std::size_t k = 1; k < kCallSlots; ++k) {
    book_.Open(names[0]).participants[k] = names[k];
    if (names[k].empty())
      continue;
    join(names[k]);
    book_.Open(names[k]).state = call_state::kIdle;
    ++count;
  }
  book_.Open(names[0]).participantCount = count;
  SetCallState(names[0], call_state::kIdle);

  CallGroup& group = book_.OpenGroup(groupKey);
  group.active = 0;
  group.memberCount = count;
  // The names in the order of their slots, without the empty ones.
  std::size_t slot = 0;
  for (const std::string& name : names) {
    if (!name.empty() && slot < kCallSlots)
      group.members[slot++] = name;
  }
  group.elapsedSeconds = 0;
  group.holdTogether = 1;

  ShowCallStatus(names[0]);
  ShowCallTime(0);
  UpdateCallButton(1);
  ShowPartnerName(names[0]);
  OpenConferenceStatus();
}

void CMainDlg::OpenConferenceStatus() {
  const CallEntry& entry = book_.Call(currentPartner);
  if (entry.isConference == 0) {
    ShowCallError(call_errors::kNoConference);
    return;
  }
  // Read only: a conference entry without its group shows no members rather than adding one.
  const auto group = book_.Groups().find(entry.groupKey);
  ConferenceStatusInputs inputs;
  inputs.partnerKey = currentPartner;
  inputs.entryCallId = entry.callId;
  inputs.confGroupKey = entry.groupKey;
  if (group != book_.Groups().end()) {
    inputs.togetherFlag = group->second.holdTogether;
    inputs.memberCount = std::max(group->second.memberCount, 0);
  }
  inputs.confSeconds = entry.elapsedSeconds;
  CConferenceStatusDlg* window = dialogs_.conferenceStatus.get();
  window->SetInputs(inputs);
  RunModalWindow(*window);
}

void CMainDlg::OpenCallStatusList() {
  CConnectingDlg* list = dialogs_.callStatusList.get();
  if (RunModalWindow(*list) != mb::kIdOk || !StillRunning())
    return;
  // Copied before the status speaks: nothing held refers into the table across it.
  currentPartner = list->ChosenName();
  const std::string shownName = book_.Call(currentPartner).participants[0];
  const int seconds = book_.Call(currentPartner).elapsedSeconds;
  ShowCallStatus(currentPartner);
  ShowPartnerName(shownName);
  ShowCallTime(seconds);
}

}  // namespace parlino
