// The microphone and the keypad of the call on show: Ctrl+M (and its key from any program)
// switches the microphone, Skype's MUTE answer or notice says and shows the state; the digits,
// "*" and "#" typed during a call in progress send keypad tones.
#include <string>

#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

namespace {

// A reason Skype gave, in brackets, when it gave one.
std::string WithReason(std::string text, std::string_view reason) {
  if (reason.find_first_not_of(' ') != std::string_view::npos)
    text += "（" + std::string(reason) + "）";
  return text + "。";
}

std::string ToneName(char key) {
  if (key == '*')
    return "アスタリスク";
  if (key == '#')
    return "シャープ";
  return std::string(1, key);
}

}  // namespace

// Skype tells the state it takes; until then the microphone counts as on, as Skype starts it.
void CMainDlg::ToggleMicrophone() {
  if (link_->skypeWindow == 0) {
    Speak(AnnouncementKind::KeyReadout, kMicrophoneNotAttachedText);
    return;
  }
  link_->SetMute(!microphoneOff_);
}

// Skype repeats its notices: a state told again is said only when it answers the user's key.
void CMainDlg::OnMuteState(const SkypeEvent& event) {
  const bool off = event.value == "ON";
  const bool news = off != microphoneOff_ || event.subject == "answer";
  microphoneOff_ = off;
  if (surface_ != nullptr) {
    std::string shown = surface_->Text(IDC_CALL_STATUS);
    const std::string_view mark = kMicrophoneOffMark;
    if (shown.ends_with(mark))
      shown.erase(shown.size() - mark.size());
    surface_->SetText(IDC_CALL_STATUS, shown + MicrophoneMark());
  }
  if (news)
    Speak(AnnouncementKind::CallState, off ? kMicrophoneOffText : kMicrophoneOnText);
}

void CMainDlg::OnMuteRefused(const SkypeEvent& event) {
  Speak(AnnouncementKind::CallState, WithReason(kMicrophoneRefusedText, event.value));
}

// The call on show is the current partner's; only a call in progress takes tones.
bool CMainDlg::SendKeypadTone(char key) {
  const CallEntry& call = book_.Call(currentPartner);
  if (link_->skypeWindow == 0 || call.state != call_state::kInProgress || call.callId == "0" ||
      call.callId.empty())
    return false;
  const std::string callId = call.callId;
  Speak(AnnouncementKind::KeyReadout, ToneName(key));
  link_->SendDtmf(callId, key);
  return true;
}

void CMainDlg::OnDtmfRefused(const SkypeEvent& event) {
  const char key = event.subject.size() == 1 ? event.subject[0] : '?';
  Speak(AnnouncementKind::CallState, WithReason(ToneName(key) + kToneRefusedText, event.value));
}

std::string CMainDlg::MicrophoneMark() const {
  return microphoneOff_ ? kMicrophoneOffMark : "";
}

bool CMainDlg::OnChar(int character) {
  const HandlerScope scope(*this);
  if (ready == 0 || surface_ == nullptr || !link_)
    return false;
  const bool tone = (character >= '0' && character <= '9') || character == '*' || character == '#';
  return tone && SendKeypadTone(static_cast<char>(character));
}

}  // namespace parlino
