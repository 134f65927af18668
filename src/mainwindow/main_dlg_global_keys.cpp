// The speech settings in force: the keys that work from any program (registered on the main
// window, so that Windows hands them to it whichever program has the focus) and where speech
// goes. Each key does what the main window's own command does, with the same checks.
#include <string>

#include "calls/call_error_texts.h"
#include "calltable/call_probes.h"
#include "mainwindow/global_hot_keys.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;
using call_questions::kHoldCaption;
using call_questions::kHoldQuestion;

void CMainDlg::ApplySpeechSettings(const SpeechSettings& settings) {
  const HandlerScope scope(*this);
  if (surface_ == nullptr || shutDown_)
    return;
  if (&settings != &speechSettings_)
    speechSettings_ = settings;

  if (platform_.speechRoute != nullptr) {
    if (settings.windowsSpeech && !WindowsSpeechInUse()) {
      platform_.speechRoute->UseWindowsSpeech(true);
    } else if (!settings.windowsSpeech && WindowsSpeechInUse() && CompanionRunning()) {
      platform_.speechRoute->UseWindowsSpeech(false);
      surface_->StartTimer(timer::kCompanionCheck, timer::kCompanionCheckMs);
    }
  }

  // Keys another program held before are tried again at every OK.
  if (!settings.globalHotKeys)
    UnregisterGlobalHotKeys();
  else if (registeredHotKeys_.size() < kGlobalHotKeys.size())
    RegisterGlobalHotKeys();
}

// Every key is tried; those another program holds are named together in one box, and the
// others work.
void CMainDlg::RegisterGlobalHotKeys() {
  UnregisterGlobalHotKeys();
  std::string taken;
  for (const GlobalHotKeyInfo& info : kGlobalHotKeys) {
    const int id = static_cast<int>(info.key);
    if (surface_->RegisterHotKey(id, kGlobalHotKeyModifiers, info.virtualKey)) {
      registeredHotKeys_.push_back(id);
    } else {
      taken += std::string("\r\n") + info.keyName;
    }
  }
  if (!taken.empty())
    ShowBox(kHotKeysTakenText + taken, kHotKeysTakenCaption, mb::kIconWarning);
}

void CMainDlg::UnregisterGlobalHotKeys() {
  if (surface_ != nullptr) {
    for (int id : registeredHotKeys_)
      surface_->UnregisterHotKey(id);
  }
  registeredHotKeys_.clear();
}

void CMainDlg::OnHotKey(int id) {
  const HandlerScope scope(*this);
  if (ready == 0 || surface_ == nullptr || shutDown_ || !link_ || !settings_)
    return;
  switch (static_cast<GlobalHotKey>(id)) {
    case GlobalHotKey::kAnswer:
      AnswerRingingCall();
      break;
    case GlobalHotKey::kEndCall:
      EndCallFromAnyProgram();
      break;
    case GlobalHotKey::kHoldOrResume:
      HoldOrResumeFromAnyProgram();
      break;
    case GlobalHotKey::kRepeat:
      RepeatLastAnnouncement();
      break;
    case GlobalHotKey::kShowMainWindow:
      BringToFrontFromAnyProgram();
      break;
    case GlobalHotKey::kMicrophone:
      ToggleMicrophone();
      break;
    default:
      break;
  }
}

// As the incoming call list's answer for its first row: the call must still ring, and a call
// under way in another group is held first, after the same question.
void CMainDlg::AnswerRingingCall() {
  const std::string* ringing = FirstRingingCall(book_.Calls());
  if (ringing == nullptr) {
    Speak(AnnouncementKind::KeyReadout, kNoCallToAnswerText);
    return;
  }
  const std::string name = *ringing;
  const std::string callId = book_.Call(name).callId;
  if (const std::string* active = CallToHoldForAnswer(book_.Calls());
      active != nullptr && book_.Call(*active).groupKey != book_.Call(name).groupKey) {
    // The question needs the main window: the user is in another program.
    BringToFrontFromAnyProgram();
    if (ShowBox(kHoldQuestion, kHoldCaption, mb::kIconQuestion | mb::kYesNo) != mb::kIdYes ||
        !StillRunning())
      return;
  }
  // The question may have been open for a while: only the same call, still ringing, is answered,
  // and the call held is the one under way now.
  const auto chosen = book_.Calls().find(name);
  if (chosen == book_.Calls().end() || !IsRingingEntry(name, chosen->second) ||
      chosen->second.callId != callId) {
    Speak(AnnouncementKind::KeyReadout, kNoCallToAnswerText);
    return;
  }
  if (const std::string* active = CallToHoldForAnswer(book_.Calls());
      active != nullptr && book_.Call(*active).groupKey != chosen->second.groupKey) {
    for (const std::string& heldId : CallIdsToHold(book_.Calls(), book_.Groups(), *active)) {
      link_->HoldCall(heldId);
      if (!StillRunning())
        return;
    }
  }
  link_->ResumeCall(callId);
}

// The call button while it ends a call: with its checks, and its question for a conference.
void CMainDlg::EndCallFromAnyProgram() {
  if (callButtonStarts != 0 || !surface_->IsEnabled(IDC_CALL_BUTTON)) {
    Speak(AnnouncementKind::KeyReadout, kNoCallToEndText);
    return;
  }
  if (book_.Call(currentPartner).isConference != 0)
    BringToFrontFromAnyProgram();  // the conference asks first
  OnCallControlCommand(IDC_CALL_BUTTON);
}

// The hold button: holds the call shown, or resumes it when it is held by us.
void CMainDlg::HoldOrResumeFromAnyProgram() {
  if (!surface_->IsEnabled(IDC_HOLD_BUTTON)) {
    Speak(AnnouncementKind::KeyReadout, kNoCallToHoldText);
    return;
  }
  OnCallControlCommand(IDC_HOLD_BUTTON);
}

// As the tray icon's click: from the notification area, from minimised or from behind.
void CMainDlg::BringToFrontFromAnyProgram() {
  RestoreFromTray();
}

}  // namespace parlino
