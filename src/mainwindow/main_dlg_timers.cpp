// The main window's timers. Ticks with nothing to do return without allocating anything.
#include "calltable/call_probes.h"
#include "contacts/presence_poll.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

void CMainDlg::OnTimer(int timerId) {
  const HandlerScope scope(*this);
  if (timerId == timer::kSpeechPump && surface_ != nullptr) {
    OnSpeechPumpTick();  // nothing waiting to be said is lost, whatever the state
    return;
  }
  if (ready == 0 || surface_ == nullptr || !link_)
    return;
  switch (timerId) {
    case timer::kCallTime:
      OnCallTimeTick();
      break;
    case timer::kRediscovery:
      OnRediscoveryTick();
      break;
    case timer::kConferenceRefresh:
      OnConferenceRefreshTick();
      break;
    case timer::kActiveCallPoll:
      link_->SearchActiveCalls(kActiveCallsPollMode);
      break;
    case timer::kCompanionCheck:
      OnCompanionCheckTick();
      break;
    case timer::kSkypeWindow:
      OnSkypeWindowTick();
      break;
    case timer::kRepaint:
      OnRepaintTick();
      break;
    case timer::kOnlinePoll:
      OnOnlinePollTick();
      break;
    case timer::kOnlineRefresh:
      OnOnlineRefreshTick();
      break;
    case timer::kContactViews:
      OnContactViewsTick();
      break;
    case timer::kCallRingingRepeat:
      OnCallRingingRepeatTick();
      break;
    case timer::kConferenceAnswersWait:
      OnConferenceAnswersWaitTick();
      break;
    default:
      if (timerId >= timer::kIncomingCountWaitFirst &&
          timerId < timer::kIncomingCountWaitFirst + timer::kIncomingCountWaitSlots) {
        OnIncomingCountWaitOver(timerId);
      }
      break;
  }
}

// Timer 1: every call in progress gains a second.
void CMainDlg::OnCallTimeTick() {
  book_.CountSecond();
  ShowCallTime(book_.Call(currentPartner).elapsedSeconds);
}

// Timer 2: Skype is asked again every tick until it has told us the own presence.
void CMainDlg::OnRediscoveryTick() {
  if (!link_->userStatus.empty()) {
    surface_->StopTimer(timer::kRediscovery);
    return;
  }
  link_->Discover();
}

// Timer 3: the participants of the conference shown, and then their count.
void CMainDlg::OnConferenceRefreshTick() {
  const CallEntry& shown = book_.Call(currentPartner);
  const int memberCount = book_.Group(shown.groupKey).memberCount;
  if (memberCount > static_cast<int>(kCallSlots))
    return;
  const std::string callId = shown.callId;
  if (!HasCallId(callId))
    return;  // the partner shown has no call to ask about
  for (int k = 0; k < memberCount; ++k)
    link_->RequestParticipant(callId, k, purpose::kConfRefreshParticipant);
  link_->RequestParticipantCount(callId, purpose::kNone);
}

// Timer 6: the program cannot speak without the companion: it ends, with the options saved.
void CMainDlg::OnCompanionCheckTick() {
  if (WindowsSpeechInUse()) {
    surface_->StopTimer(timer::kCompanionCheck);  // speech no longer needs the companion
    return;
  }
  if (CompanionRunning())
    return;
  surface_->StopTimer(timer::kCompanionCheck);
  ReportCompanionMissing();
  Shutdown();
}

// Timer 7: Skype's own main window is closed whenever it shows; Skype keeps running.
void CMainDlg::OnSkypeWindowTick() {
  SystemServices& system = platform_.system;
  const WindowHandle skypeMain = system.FindTopLevelWindowByClass(kSkypeMainWindowClass);
  if (skypeMain == 0 || !system.IsWindowVisible(skypeMain))
    return;
  system.CloseWindow(skypeMain);
  system.ForceForeground(surface_->Handle());
}

// Timer 8: one repaint, two seconds after start.
void CMainDlg::OnRepaintTick() {
  surface_->StopTimer(timer::kRepaint);
  surface_->Repaint();
}

// Timer 10: every contact's presence is asked for until none is unknown any more.
void CMainDlg::OnOnlinePollTick() {
  if (link_->friendPollEnabled == 0)
    return;
  AskEveryContactsPresence(*link_);
  EndOnlinePollOnceEveryPresenceKnown();
}

// The answers come after the tick that asked: the last one to come ends the poll.
void CMainDlg::EndOnlinePollOnceEveryPresenceKnown() {
  if (link_->friendPollEnabled == 0 || !EveryContactsPresenceKnown(*link_))
    return;
  surface_->StopTimer(timer::kOnlinePoll);
  link_->friendStatusesKnown = 1;
}

// Timer 11: every contact's presence, every two minutes.
void CMainDlg::OnOnlineRefreshTick() {
  if (link_->friendPollEnabled != 0)
    AskEveryContactsPresence(*link_);
}

// Timer 12: the contact views marked by a burst of presence notices are refilled once.
void CMainDlg::OnContactViewsTick() {
  surface_->StopTimer(timer::kContactViews);
  contactViewsTimerRunning_ = false;
  RefreshContactViews();
}

}  // namespace parlino
