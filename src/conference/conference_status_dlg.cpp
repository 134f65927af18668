#include "conference/conference_status_dlg.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/app_settings.h"
#include "app/font_set.h"
#include "calls/call_error_texts.h"
#include "calltable/call_probes.h"
#include "calltable/format_duration.h"
#include "conference/conference_texts.h"
#include "contacts/contact_names.h"
#include "contacts/view_options.h"
#include "control_captions.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino {

namespace {
constexpr int kEnter = 1;   // IDOK: does nothing here
constexpr int kEscape = 2;  // IDCANCEL and the close button
// Milliseconds. The last two run one after the other, so the window closes about six seconds after
// CloseAfterConference: 1000 + 5000.
constexpr unsigned kTimeMs = 1000;
constexpr unsigned kAnnounceMs = 1000;
constexpr unsigned kCloseMs = 5000;
constexpr int kVkControl = 0x11;

struct RowLabels {
  int name;
  int state;
};
// Row k (1..10) shows member slot k - 1.
constexpr std::array<RowLabels, kCallSlots> kRows = {{
    {IDC_CONFERENCE_ROW1_NAME, IDC_CONFERENCE_ROW1_STATE},
    {IDC_CONFERENCE_ROW2_NAME, IDC_CONFERENCE_ROW2_STATE},
    {IDC_CONFERENCE_ROW3_NAME, IDC_CONFERENCE_ROW3_STATE},
    {IDC_CONFERENCE_ROW4_NAME, IDC_CONFERENCE_ROW4_STATE},
    {IDC_CONFERENCE_ROW5_NAME, IDC_CONFERENCE_ROW5_STATE},
    {IDC_CONFERENCE_ROW6_NAME, IDC_CONFERENCE_ROW6_STATE},
    {IDC_CONFERENCE_ROW7_NAME, IDC_CONFERENCE_ROW7_STATE},
    {IDC_CONFERENCE_ROW8_NAME, IDC_CONFERENCE_ROW8_STATE},
    {IDC_CONFERENCE_ROW9_NAME, IDC_CONFERENCE_ROW9_STATE},
    {IDC_CONFERENCE_ROW10_NAME, IDC_CONFERENCE_ROW10_STATE},
}};

// Several states share a text: ringing out and incoming read the same, and so do failed and
// missed. A member without a call-table entry never gets here; its row stays blank instead of
// showing the default text.
const char* StateText(int state) {
  switch (state) {
    case call_state::kIdle:
      return "停止";
    case call_state::kInProgress:
      return "通話中";
    case call_state::kConnecting:
      return "接続中";
    case call_state::kRinging:
    case call_state::kIncoming:
      return "呼出中";
    case call_state::kHeldByUs:
      return "保留";
    case call_state::kHeldByPartner:
      return "相手が応答保留";
    case call_state::kFinished:
      return "通話終了";
    case call_state::kFailed:
    case call_state::kMissed:
      return "呼び出し失敗";
    case call_state::kBusy:
      return "取込中";
    default:
      return "不明";
  }
}

// A label's text is set only when it changes: legs may change many times a second, and every
// set text is drawn again.
void SetLabel(DialogSurface& surface, int id, const std::string& text) {
  // The comparison is with the control's own text, so there is no cached copy to keep in step when
  // the window is opened again.
  if (surface.Text(id) != text)
    surface.SetText(id, text);
}
}  // namespace

CConferenceStatusDlg::CConferenceStatusDlg(Platform& platform, SkypeLink& link,
                                           AppSettings& settings, const CallTable& callTable,
                                           const GroupTable& groupTable, Announcer& announcer)
    : platform_(platform),
      link_(link),
      settings_(settings),
      callTable_(callTable),
      groupTable_(groupTable),
      announcer_(announcer) {}

bool CConferenceStatusDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  closing_ = false;
  timeTimerRunning_ = false;
  startMode_ = 1;
  for (const RowLabels& row : kRows) {
    surface.SetFont(row.name, font::kConferenceRow);
    surface.SetFont(row.state, font::kConferenceRow);
  }
  // The count, the time and the buttons in the sizes the other windows give their labels and
  // buttons, not the dialog's small font.
  surface.SetFont(IDC_CONFERENCE_MEMBER_COUNT, font::kLabel);
  surface.SetFont(IDC_CONFERENCE_TIME, font::kLabel);
  surface.SetFont(IDC_CONFERENCE_START_END, font::kButton);
  surface.SetFont(kEscape, font::kButton);
  surface.CheckMenuItem(ID_VIEW_USE_DISPLAY_NAMES, settings_.ViewMode == 1);
  RefreshConferenceStatus();
  return true;
}

// A null surface_ is the sign that the window is gone: commands, timers, keys and refreshes all
// return early on it, so late calls from the owner do nothing.
void CConferenceStatusDlg::OnDestroy() {
  surface_ = nullptr;
  timeTimerRunning_ = false;
}

void CConferenceStatusDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    // The button and both menu items take the same path: startMode_ decides between start and end,
    // not the id that arrived.
    case IDC_CONFERENCE_START_END:
    case ID_CONFERENCE_START:
    case ID_CONFERENCE_END:
      if (!closing_)
        StartOrEnd();
      break;
    case ID_CALL_HOLD:
      if (!closing_)
        SendToLegs(true);
      break;
    case ID_CALL_RESUME:
      if (closing_)
        break;
      // Tested at the moment of the command, because the menu item's enabled state follows only
      // from live and held calls, not from whether another call stands in the way.
      if (!ResumeAllowed(callTable_, groupTable_)) {
        surface_->MessageBox(call_errors::kResumeDuringCall, call_errors::kCaption, mb::kIconError);
        break;
      }
      SendToLegs(false);
      break;
    case ID_VIEW_USE_DISPLAY_NAMES:
      ToggleViewOption(*surface_, settings_, commandId);
      // RowName reads ViewMode, so the names change only once the rows are filled again.
      RefreshConferenceStatus();
      break;
    case kEscape:
    case ID_DIALOG_CLOSE:
      surface_->Close(kEscape);
      break;
    case kEnter:
    default:
      break;
  }
}

void CConferenceStatusDlg::OnTimer(int timerId) {
  if (surface_ == nullptr)
    return;
  switch (timerId) {
    case kTimeTimer: {
      // When the group has left the table, the last known seconds stay on show. This is the one
      // place that writes the time label, so it first changes a tick after the timer starts.
      const auto group = groupTable_.find(inputs_.confGroupKey);
      if (group != groupTable_.end())
        inputs_.confSeconds = group->second.elapsedSeconds;
      SetLabel(*surface_, IDC_CONFERENCE_TIME, "会議時間： " + FormatDuration(inputs_.confSeconds));
      break;
    }
    case kAnnounceTimer:
      // Timers repeat until stopped; without this the announcement would be spoken again every
      // second while the close timer runs.
      surface_->StopTimer(kAnnounceTimer);
      announcer_.Announce(
          {AnnouncementKind::Conference, conference_texts::kClosingAnnouncement, {}});
      surface_->StartTimer(kCloseTimer, kCloseMs);
      break;
    case kCloseTimer:
      surface_->StopTimer(kCloseTimer);
      surface_->Close(kEscape);
      break;
    default:
      break;
  }
}

// 1..9 and 0 read rows 1..10 (with Ctrl only the state), C the count and T the time, whatever
// has the focus.
bool CConferenceStatusDlg::OnKeyDown(int virtualKey) {
  if (surface_ == nullptr)
    return false;
  // Digit key codes equal the ASCII digits, so '7' - '0' gives row 7. Keys handled here return
  // true; the rest return false.
  if (virtualKey >= '1' && virtualKey <= '9') {
    SpeakRow(virtualKey - '0', surface_->IsKeyHeld(kVkControl));
    return true;
  }
  if (virtualKey == '0') {
    SpeakRow(10, surface_->IsKeyHeld(kVkControl));
    return true;
  }
  if (virtualKey == 'C') {
    announcer_.Announce(
        {AnnouncementKind::KeyReadout, surface_->Text(IDC_CONFERENCE_MEMBER_COUNT), {}});
    return true;
  }
  if (virtualKey == 'T') {
    announcer_.Announce({AnnouncementKind::KeyReadout, surface_->Text(IDC_CONFERENCE_TIME), {}});
    return true;
  }
  return false;
}

// Speaks the labels as they stand rather than the tables, so what is heard matches what is seen.
// row must be 1..10: row 3 reads kRows[2].
void CConferenceStatusDlg::SpeakRow(int row, bool stateOnly) {
  const RowLabels& labels = kRows[static_cast<std::size_t>(row - 1)];
  const std::string state = surface_->Text(labels.state);
  announcer_.Announce({AnnouncementKind::KeyReadout,
                       stateOnly ? state : surface_->Text(labels.name) + " " + state,
                       {}});
}

// Negative counts become 0, which keeps the later slot arithmetic and copy lengths valid. Nothing
// is redrawn until the next refresh.
void CConferenceStatusDlg::SetMemberCount(int memberCount) {
  inputs_.memberCount = std::max(memberCount, 0);
}

// The rows show the group's first member-count slots as the call table has them; every other
// row is blank, and so is every row while the group is unknown.
void CConferenceStatusDlg::RefreshConferenceStatus() {
  if (surface_ == nullptr)
    return;
  // Only the rows are capped: with ten slots, a count of 12 fills at most ten rows while the count
  // label still says 12.
  const int shown = std::min(inputs_.memberCount, static_cast<int>(kCallSlots));
  const auto group = groupTable_.find(inputs_.confGroupKey);
  bool anyActive = false;
  bool anyHeld = false;
  // Runs over every slot, not just the shown ones, so that rows of members who left are blanked:
  // with 3 shown, slots 3 to 9 get empty texts.
  for (int slot = 0; slot < static_cast<int>(kCallSlots); ++slot) {
    std::string name;
    std::string state;
    if (group != groupTable_.end() && slot < shown) {
      const std::string& key = group->second.members[static_cast<std::size_t>(slot)];
      // Uses find, as indexing could add an entry to a table this window only reads. An empty slot
      // is treated like a missing entry.
      const auto entry = key.empty() ? callTable_.end() : callTable_.find(key);
      if (entry != callTable_.end()) {
        name = RowName(key, entry->second);
        state = StateText(entry->second.state);
        // Anything but idle counts as active, so a leg that is finished or busy still keeps the
        // window in end mode.
        anyActive = anyActive || entry->second.state != call_state::kIdle;
        anyHeld = anyHeld || entry->second.state == call_state::kHeldByUs;
      }
    }
    SetLabel(*surface_, kRows[static_cast<std::size_t>(slot)].name, name);
    SetLabel(*surface_, kRows[static_cast<std::size_t>(slot)].state, state);
  }
  SetLabel(*surface_, IDC_CONFERENCE_MEMBER_COUNT,
           "参加者： " + std::to_string(inputs_.memberCount) + "人");

  // Once the conference has ended the window only shows; nothing starts again.
  if (closing_)
    return;
  if (!anyActive) {
    ShowStartMode();
    surface_->EnableMenuItem(ID_CALL_HOLD, false);
    surface_->EnableMenuItem(ID_CALL_RESUME, false);
    return;
  }
  StartTimeTimer();
  ShowEndMode();
  // Looks at the whole call table, not just this group. Hold and resume are never enabled
  // together: with one member in progress and another held by us, only resume is offered.
  const bool someCallLive = std::any_of(callTable_.begin(), callTable_.end(), [](const auto& item) {
    return item.second.state == call_state::kInProgress ||
           item.second.state == call_state::kHeldByUs;
  });
  surface_->EnableMenuItem(ID_CALL_HOLD, someCallLive && !anyHeld);
  surface_->EnableMenuItem(ID_CALL_RESUME, someCallLive && anyHeld);
}

// Falls back to the key when no display name is known, so a found member never has a nameless row.
// The echo test contact has a fixed name that goes before the entry's own.
std::string CConferenceStatusDlg::RowName(const std::string& key, const CallEntry& entry) const {
  if (settings_.ViewMode != 1)
    return key;
  if (key == kEchoTestName)
    return std::string(kEchoTestDisplayName);
  return entry.displayName.empty() ? key : entry.displayName;
}

void CConferenceStatusDlg::CloseAfterConference() {
  if (surface_ == nullptr || closing_)
    return;
  // Set once per showing: a second call returns above, so it can't restart the announcement delay.
  // It also stops later refreshes from enabling again what is disabled below.
  closing_ = true;
  surface_->StopTimer(kTimeTimer);
  timeTimerRunning_ = false;
  surface_->Enable(IDC_CONFERENCE_START_END, false);
  for (int item : {ID_CONFERENCE_START, ID_CONFERENCE_END, ID_CALL_HOLD, ID_CALL_RESUME})
    surface_->EnableMenuItem(item, false);
  surface_->StartTimer(kAnnounceTimer, kAnnounceMs);
}

// Held calls are skipped, so a conference's own held legs don't block its resumption. A conference
// entry whose group is unknown or doesn't list it decides nothing, and the search goes on. A
// single call in progress met first gives false.
bool CConferenceStatusDlg::ResumeAllowed(const CallTable& callTable, const GroupTable& groupTable) {
  for (const auto& [key, entry] : callTable) {
    if (entry.state != call_state::kInProgress && entry.state != call_state::kConnecting &&
        entry.state != call_state::kRinging)
      continue;
    if (entry.isConference == 0)
      return false;
    const auto group = groupTable.find(entry.groupKey);
    if (group != groupTable.end() &&
        std::find(group->second.members.begin(), group->second.members.end(), key) !=
            group->second.members.end())
      return true;
  }
  return true;
}

void CConferenceStatusDlg::StartOrEnd() {
  if (startMode_ == 0)
    EndConference();
  else
    StartConference();
}

void CConferenceStatusDlg::StartConference() {
  if (inputs_.memberCount < 1) {
    surface_->MessageBox(conference_errors::kNoParticipants, call_errors::kCaption, mb::kIconError);
    return;
  }
  // As at the set-up: no conference while another call is under way.
  if (ActiveCallKey(callTable_) != kNoPartner) {
    surface_->MessageBox(call_errors::kConferenceDuringCall, call_errors::kCaption, mb::kIconError);
    return;
  }
  // A local copy, since replies handled inside the send may change the group table. Unused slots
  // stay empty; that is accepted for all but the first, which must be a usable name.
  std::array<std::string, kCallSlots> names;
  const auto group = groupTable_.find(inputs_.confGroupKey);
  if (group != groupTable_.end()) {
    const int count = std::min(inputs_.memberCount, static_cast<int>(kCallSlots));
    std::copy_n(group->second.members.begin(), count, names.begin());
  }
  // A name Skype would read as more than one invitee (blanks, commas) is no name either.
  const bool usable = IsSingleSkypeName(names[0]) &&
                      std::all_of(names.begin(), names.end(), [](const std::string& name) {
                        return name.empty() || IsSingleSkypeName(name);
                      });
  if (!usable) {
    surface_->MessageBox(conference_errors::kUnexpected, call_errors::kCaption, mb::kIconError);
    return;
  }
  link_.PlaceConferenceCall(names);
  // Skype answers from inside the send: the window may have closed or frozen meanwhile.
  if (surface_ == nullptr || closing_)
    return;
  // Switched at once rather than at the next refresh, so that a second press asks to end the
  // conference instead of placing it again.
  ShowEndMode();
  StartTimeTimer();
}

// Every call of the group gets one finish (the participants of a conference that rang in share
// one call); the ids are taken first, since replies arrive inside each send and legs leave
// meanwhile.
void CConferenceStatusDlg::EndConference() {
  // surface_ is tested after the box returns, because the window may have gone while the question
  // was open.
  if (surface_->MessageBox(conference_texts::kEndQuestion, conference_texts::kEndCaption,
                           mb::kYesNo | mb::kIconQuestion) != mb::kIdYes ||
      surface_ == nullptr)
    return;
  surface_->StopTimer(kTimeTimer);
  // With the flag cleared, a refresh that still finds active legs can start the timer again.
  timeTimerRunning_ = false;
  for (const std::string& callId : GroupCallIds(callTable_, inputs_.confGroupKey))
    link_.EndCall(callId, 0);
}

// Together: every member's call, in slot order, ids taken before the first send. Alone: the
// shown entry's call (its id now, when Skype has given it one since the window opened).
void CConferenceStatusDlg::SendToLegs(bool hold) {
  std::vector<std::string> callIds;
  if (inputs_.togetherFlag == 0) {
    // The id from the inputs is only the fallback. If neither it nor the table has a usable one,
    // nothing is sent.
    std::string callId = inputs_.entryCallId;
    const auto entry = callTable_.find(inputs_.partnerKey);
    if (entry != callTable_.end() && HasCallId(entry->second.callId))
      callId = entry->second.callId;
    if (HasCallId(callId))
      callIds.push_back(callId);
  } else if (const auto group = groupTable_.find(inputs_.confGroupKey);
             group != groupTable_.end()) {
    for (const std::string& callId : group->second.memberCallIds) {
      if (!callId.empty())
        callIds.push_back(callId);
    }
  }
  for (const std::string& callId : callIds) {
    if (hold)
      link_.HoldCall(callId);
    else
      link_.ResumeCall(callId);
  }
}

void CConferenceStatusDlg::ShowStartMode() {
  startMode_ = 1;
  SetLabel(*surface_, IDC_CONFERENCE_START_END, captions::kConferenceStart);
  surface_->EnableMenuItem(ID_CONFERENCE_START, true);
  surface_->EnableMenuItem(ID_CONFERENCE_END, false);
}

void CConferenceStatusDlg::ShowEndMode() {
  startMode_ = 0;
  SetLabel(*surface_, IDC_CONFERENCE_START_END, captions::kConferenceEnd);
  surface_->EnableMenuItem(ID_CONFERENCE_START, false);
  surface_->EnableMenuItem(ID_CONFERENCE_END, true);
}

// Started once: setting it again at every refresh would put its first tick off for ever while
// legs change more often than once a second.
void CConferenceStatusDlg::StartTimeTimer() {
  // Whoever stops this timer must also clear the flag, or the clock would not start again.
  if (timeTimerRunning_)
    return;
  surface_->StartTimer(kTimeTimer, kTimeMs);
  timeTimerRunning_ = true;
}

}  // namespace parlino
