// The main window's read-out keys: L, N, S and T speak a field, O the number of contacts online,
// R repeats the last announcement and Shift+R opens the speech history, Ctrl+M switches the
// microphone, F1 opens the manual; Tab,
// released on a field, speaks its label and its text.
#include <string>

#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"
#include "speech/field_readout.h"

namespace parlino {

using namespace main_window;

namespace {

constexpr int kKeyF1 = 0x70;  // virtual-key codes
constexpr int kKeyShift = 0x10;
constexpr int kKeyControl = 0x11;

}  // namespace

// Letters are taken whatever modifier is held, and consumed.
bool CMainDlg::OnKeyDown(int virtualKey) {
  const HandlerScope scope(*this);
  if (ready == 0 || surface_ == nullptr || !link_)
    return false;
  switch (virtualKey) {
    case 'L':
      Speak(AnnouncementKind::KeyReadout, surface_->Text(IDC_LOGIN_STATE));
      return true;
    case 'N':
      Speak(AnnouncementKind::KeyReadout, surface_->Text(IDC_PARTNER_NAME));
      return true;
    case 'S':
      Speak(AnnouncementKind::KeyReadout, surface_->Text(IDC_CALL_STATUS));
      return true;
    case 'T':
      Speak(AnnouncementKind::KeyReadout, surface_->Text(IDC_CALL_TIME));
      return true;
    case 'O': {
      int online = 0;
      for (const std::string& name : link_->friendList) {
        const auto contact = link_->friends.find(name);
        if (contact != link_->friends.end() && contact->second.onlineStatus == "ONLINE")
          ++online;
      }
      Speak(AnnouncementKind::KeyReadout,
            std::to_string(online) + "人のコンタクトがオンラインです");
      return true;
    }
    case 'M':
      if (!surface_->IsKeyHeld(kKeyControl))
        return false;
      ToggleMicrophone();
      return true;
    case 'R':
      if (surface_->IsKeyHeld(kKeyShift))
        OpenSpeechHistory();
      else
        RepeatLastAnnouncement();
      return true;
    case kKeyF1:
      OpenManual();
      return true;
    default:
      return false;
  }
}

// With nothing to repeat the user hears so, rather than silence.
void CMainDlg::RepeatLastAnnouncement() {
  if (announcer_.History().empty())
    Speak(AnnouncementKind::KeyReadout, kNothingToRepeatText);
  else
    announcer_.RepeatLast();
}

// Tab has moved the focus: a rich edit field is read out as its label and its text. The key
// goes on to the dialog's own handling.
bool CMainDlg::OnKeyUp(int virtualKey) {
  const HandlerScope scope(*this);
  if (ready != 0)
    ReadOutFieldOnFocusKeyRelease(virtualKey, platform_.system, announcer_);
  return false;
}

}  // namespace parlino
