// The main window's status display: caption, the six fields, the two presence pictures, the
// buttons and the menu state, and the spoken call-state announcements.
#include <cstdio>
#include <string_view>

#include "calltable/call_state_text.h"
#include "calltable/format_duration.h"
#include "control_captions.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/presence_picture.h"
#include "skype/skype_link.h"
#include "skype/skype_vocabulary.h"

namespace parlino {

namespace {

// Stands in the window caption for the user's name or presence while either is still empty.
constexpr std::string_view kChecking = "確認中";
constexpr std::string_view kEchoTestName = "echo123";
constexpr std::string_view kEchoTestDisplayName = "Skype通話音声テスト";
constexpr std::string_view kNotSelected = "未選択";

// What the call status field says about one entry, whether it is announced, and the mode of the
// buttons and menus that goes with it.
struct CallStatusView {
  // For an ordinary call this starts as the state's own text; a video note and the microphone mark
  // may be added to it before it reaches the field.
  std::string text;
  std::string_view announcement;  // empty: nothing is said
  int mode = 0;
};

// The modes of ApplyCallMode.
namespace mode {
// The order of the values matters: ApplyCallMode takes every mode from kConferenceReady upwards as
// a conference, so a new mode for ordinary calls has to stay below 4.
constexpr int kIdle = 0;
constexpr int kInCall = 1;
constexpr int kHeldByUs = 2;
constexpr int kHeldByPartner = 3;
constexpr int kConferenceReady = 4;
constexpr int kConferenceRunning = 5;
constexpr int kConferenceHeld = 6;
}  // namespace mode

// Folds only the letters A to Z; other bytes, those of multibyte characters included, must match
// exactly. Different lengths are unequal at once, which also keeps the index into b in range.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

}  // namespace

// Writes the user's name and presence to the caption, the two login fields, the presence menu and
// the picture in one go, so that they agree. It does nothing until both the surface and the link
// exist.
void CMainDlg::UpdateLoginDisplay() {
  if (surface_ == nullptr || !link_)
    return;
  const std::string& handle = link_->currentUserHandle;
  const std::string& status = link_->userStatus;
  const std::string label = PresenceLabel(status);
  // Only the caption gets the placeholder. The name field below is given the handle as it is, even
  // when empty.
  const std::string shownName = handle.empty() ? std::string(kChecking) : handle;
  const std::string shownLabel = status.empty() ? std::string(kChecking) : label;
  surface_->SetCaption("Parlino: " + shownName + " (" + shownLabel + ")");
  surface_->SetText(IDC_LOGIN_NAME, handle);
  surface_->SetText(IDC_LOGIN_STATE, label);
  const std::pair<int, std::string_view> marks[] = {
      {ID_STATUS_OFFLINE, "OFFLINE"}, {ID_STATUS_ONLINE, "ONLINE"},
      {ID_STATUS_AWAY, "AWAY"},       {ID_STATUS_NA, "NA"},
      {ID_STATUS_DND, "DND"},         {ID_STATUS_INVISIBLE, "INVISIBLE"},
  };
  // Every item is set, not just the matching one, so the previous mark is cleared. A status
  // outside the table, an empty one included, leaves all six unmarked.
  for (const auto& [command, word] : marks)
    surface_->CheckMenuItem(command, status == word);
  surface_->SetBitmap(IDC_OWN_PRESENCE_PICTURE, PresencePicture(status));
}

// Writes the name for key, but the presence shown afterwards is that of currentPartner, so
// currentPartner has to be set before this is called.
void CMainDlg::ShowPartnerName(const std::string& key) {
  if (surface_ == nullptr || !settings_)
    return;
  const CallEntry& entry = book_.Call(key);
  std::string text;
  // Display names are in use in this mode. The echo test service has a fixed name here, and a
  // contact without a display name is shown by key.
  if (settings_->ViewMode == 1) {
    if (key == kEchoTestName) {
      text = kEchoTestDisplayName;
    } else {
      text = entry.displayName.empty() ? key : entry.displayName;
    }
  } else {
    text = key == kNoPartner ? std::string(kNotSelected) : key;
  }
  if (entry.isConference != 0) {
    char others[64];
    // The named partner is not counted among the others: a group with memberCount 3 shows "(その他
    // 2人)".
    std::snprintf(others, sizeof others, "(その他 %d人)",
                  book_.Group(entry.groupKey).memberCount - 1);
    text += others;
  }
  surface_->SetText(IDC_PARTNER_NAME, text);
  ShowPartnerStatus();
}

// Runs for every presence notice of a burst: the field and the picture are written only when
// what they show changes.
void CMainDlg::ShowPartnerStatus() {
  if (surface_ == nullptr || !link_)
    return;
  // For a conference this is its first participant, whose presence stands for the entry.
  const std::string& partner = book_.Call(currentPartner).participants[0];
  if (EqualsIgnoringCase(partner, kNoPartner))
    return;
  const auto contact = link_->friends.find(partner);
  // The two branches differ in type, so the result is a temporary string that this reference keeps
  // alive. It is a copy, not a reference into the friends table. A partner who is not a contact
  // gets the empty word.
  const std::string& word =
      contact == link_->friends.end() ? std::string() : contact->second.onlineStatus;
  if (shownPartnerPresence_ == word)
    return;
  surface_->SetText(IDC_PARTNER_STATE, PresenceLabel(word));
  surface_->SetBitmap(IDC_PARTNER_PRESENCE_PICTURE, PresencePicture(word));
  shownPartnerPresence_ = word;
}

// Turns the entry's state into text, announcement and mode, then speaks, sets the controls and
// writes the field, in that order. Each call with an announcing state speaks again, since nothing
// here remembers the last state.
void CMainDlg::ShowCallStatus(const std::string& key) {
  if (surface_ == nullptr || !link_)
    return;
  const CallEntry& entry = book_.Call(key);
  CallStatusView view;
  // Conferences take their text from the group and carry no announcement. An active group counts
  // as held when its first member is held by us.
  if (entry.isConference != 0) {
    const CallGroup& group = book_.Group(entry.groupKey);
    if (group.active == 0) {
      view = {"停止", {}, mode::kConferenceReady};
    } else if (book_.Call(group.members[0]).state == call_state::kHeldByUs) {
      view = {"会議保留中", {}, mode::kConferenceHeld};
    } else {
      view = {"会議中", {}, mode::kConferenceRunning};
    }
  } else {
    view.text = CallStateText(entry.state);
    switch (entry.state) {
      case call_state::kIdle:
      case call_state::kIncoming:
        view.mode = mode::kIdle;
        break;
      case call_state::kInProgress:
        view.mode = mode::kInCall;
        // Without video capability the text carries no video note, and ApplyCallMode keeps the
        // video controls disabled by the same test.
        if (link_->videoCapable != 0) {
          view.text +=
              book_.Call(currentPartner).videoSending != 0 ? "(ビデオ送信中)" : "(ビデオ停止中)";
        }
        break;
      case call_state::kHeldByUs:
        // The braces build a new view from the old text before the assignment, so the state's text
        // survives.
        view = {view.text, "保留状態になりました", mode::kHeldByUs};
        break;
      case call_state::kHeldByPartner:
        view = {view.text, "相手が保留状態にしました", mode::kHeldByPartner};
        break;
      case call_state::kFinished:
        view = {view.text, "通話が終了しました", mode::kIdle};
        break;
      case call_state::kBusy:
        view = {view.text, "相手は話し中です", mode::kIdle};
        break;
      case call_state::kFailed:
      case call_state::kMissed:
        view = {view.text, "呼び出しに失敗しました", mode::kIdle};
        break;
      // These count as in a call, so the call button offers to end the attempt.
      default:  // connecting, ringing out, and a state no rule names
        view.mode = mode::kInCall;
        break;
    }
  }
  if (!view.announcement.empty())
    Speak(AnnouncementKind::CallState, view.announcement);
  ApplyCallMode(view.mode);
  surface_->SetText(IDC_CALL_STATUS, view.text + MicrophoneMark());
  // The open call list is refilled with every status update, whichever entry key names.
  if (WindowExists(dialogs_.callStatusList.get()))
    dialogs_.callStatusList->Fill();
}

// Sets every call control from the mode alone, apart from video and the call button, which also
// look at the current partner. Mode 2, held by us, gives a call button that ends, a partner choice
// that is open, and a hold button that resumes.
void CMainDlg::ApplyCallMode(int callMode) {
  if (surface_ == nullptr || !link_)
    return;
  const bool startForm = callMode == mode::kIdle || callMode == mode::kConferenceReady;
  UpdateCallButton(startForm ? 1 : 0);

  // A held call leaves the choice of partner open; a running call or conference closes it.
  const bool choosing = callMode == mode::kIdle || callMode == mode::kHeldByUs ||
                        callMode == mode::kHeldByPartner || callMode == mode::kConferenceReady;
  surface_->Enable(IDC_CHOOSE_PARTNER_BUTTON, choosing);
  surface_->EnableMenuItem(ID_CALL_CHOOSE_PARTNER, choosing);
  surface_->EnableMenuItem(ID_CONFERENCE_CHOOSE_PARTICIPANTS, choosing);

  const bool conference = callMode >= mode::kConferenceReady;
  surface_->EnableMenuItem(ID_CONFERENCE_STATUS, conference);
  surface_->EnableMenuItem(ID_CONFERENCE_START, callMode == mode::kConferenceReady);
  surface_->EnableMenuItem(
      ID_CONFERENCE_END, callMode == mode::kConferenceRunning || callMode == mode::kConferenceHeld);

  const bool holdable = callMode == mode::kInCall || callMode == mode::kConferenceRunning;
  const bool resumable = callMode == mode::kHeldByUs || callMode == mode::kConferenceHeld;
  // One button serves both directions, so its caption and the two menu items must change together.
  // A call held by the partner is neither holdable nor resumable and takes the other branch.
  if (holdable || resumable) {
    surface_->SetText(IDC_HOLD_BUTTON, holdable ? captions::kHold : captions::kResume);
    surface_->Enable(IDC_HOLD_BUTTON, true);
    surface_->EnableMenuItem(ID_CALL_HOLD, holdable);
    surface_->EnableMenuItem(ID_CALL_RESUME, resumable);
  } else {
    surface_->EnableMenuItem(ID_CALL_HOLD, false);
    surface_->EnableMenuItem(ID_CALL_RESUME, false);
    // A disabled button must not keep the focus, or the keyboard user is left nowhere.
    if (surface_->FocusedControl() == IDC_HOLD_BUTTON)
      surface_->SetFocus(IDC_CHOOSE_PARTNER_BUTTON);
    surface_->Enable(IDC_HOLD_BUTTON, false);
  }

  // Video belongs to ordinary calls in progress; in a conference or a held call both items and the
  // button are disabled.
  if (callMode == mode::kInCall && link_->videoCapable != 0) {
    const bool sending = book_.Call(currentPartner).videoSending == 1;
    surface_->EnableMenuItem(ID_VIDEO_START, !sending);
    surface_->EnableMenuItem(ID_VIDEO_STOP, sending);
    surface_->SetText(IDC_VIDEO_BUTTON, sending ? captions::kVideoStop : captions::kVideoStart);
    surface_->Enable(IDC_VIDEO_BUTTON, true);
  } else {
    surface_->EnableMenuItem(ID_VIDEO_START, false);
    surface_->EnableMenuItem(ID_VIDEO_STOP, false);
    surface_->Enable(IDC_VIDEO_BUTTON, false);
  }
}

// A nonzero value makes the button start a call, zero makes it end one.
void CMainDlg::UpdateCallButton(int starts) {
  if (surface_ == nullptr || !link_)
    return;
  // callButtonStarts keeps its old value on this path, so whoever reads it must also check that
  // the button is enabled, as EndCallFromAnyProgram does.
  if (currentPartner == kNoPartner || link_->userStatus == "OFFLINE") {
    surface_->Enable(IDC_CALL_BUTTON, false);
    surface_->EnableMenuItem(ID_CALL_START, false);
    surface_->EnableMenuItem(ID_CALL_END, false);
    return;
  }
  const bool conference = book_.Call(currentPartner).isConference != 0;
  if (starts != 0) {
    surface_->SetText(IDC_CALL_BUTTON,
                      conference ? captions::kConferenceStart : captions::kCallStart);
  } else {
    surface_->SetText(IDC_CALL_BUTTON, conference ? captions::kConferenceEnd : captions::kCallEnd);
  }
  surface_->Enable(IDC_CALL_BUTTON, true);
  // Remembers what the button's caption now offers; the global end-call key acts only while this
  // is zero.
  callButtonStarts = starts;
  // A conference is started and ended through the conference items.
  surface_->EnableMenuItem(ID_CALL_START, !conference && starts != 0);
  surface_->EnableMenuItem(ID_CALL_END, !conference && starts == 0);
}

// Runs every second: the field is written only when the time shown changes.
void CMainDlg::ShowCallTime(int seconds) {
  // The remembered value is compared in seconds, so a repeated 0 for an idle partner writes
  // nothing.
  if (surface_ == nullptr || shownCallSeconds_ == seconds)
    return;
  surface_->SetText(IDC_CALL_TIME, FormatDuration(seconds));
  shownCallSeconds_ = seconds;
}

// Redraws the name, presence, status and time of the current partner. Through ShowCallStatus it
// may also speak.
void CMainDlg::UpdatePartnerDisplay() {
  ShowPartnerName(currentPartner);
  ShowCallStatus(currentPartner);
  ShowCallTime(book_.Call(currentPartner).elapsedSeconds);
}

}  // namespace parlino
