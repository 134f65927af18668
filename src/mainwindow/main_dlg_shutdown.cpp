#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

// Answered No, everything goes on; the window is closed only through Shutdown.
void CMainDlg::ConfirmExit() {
  const int answer = ShowBox(kExitQuestion, kExitCaption, mb::kIconQuestion | mb::kYesNo);
  if (answer == mb::kIdYes)
    Shutdown();
}

void CMainDlg::CloseSecondaryWindows() {
  // The profile viewer runs inside the contact list's window, so it goes first.
  const Dialog* const viewer =
      dialogs_.contactList ? &dialogs_.contactList->ProfileViewer() : nullptr;
  const Dialog* const open[] = {viewer,
                                dialogs_.addContact.get(),
                                dialogs_.contactList.get(),
                                dialogs_.profile.get(),
                                dialogs_.partnerPicker.get(),
                                dialogs_.history.get(),
                                dialogs_.conference.get(),
                                dialogs_.callStatusList.get(),
                                dialogs_.incomingCalls.get(),
                                dialogs_.conferenceStatus.get(),
                                dialogs_.chat.get(),
                                dialogs_.debug.get()};
  for (const Dialog* dialog : open) {
    if (!WindowExists(dialog))
      continue;
    if (DialogSurface* window = platform_.dialogs.SurfaceOf(*dialog))
      window->Close(mb::kIdCancel);
  }
}

void CMainDlg::Shutdown() {
  // A second request can arrive while the first one's message box is open (the companion check
  // ending the program under the exit confirmation); the first one has done everything.
  if (shutDown_ || surface_ == nullptr)
    return;
  if (modalLoops_ > 0 || pumping_ || (link_ && link_->Sending())) {
    // Outer frames still hold the link and the dialogs: end their loops, free nothing yet.
    if (!shutdownDeferred_) {
      shutdownDeferred_ = true;
      CloseSecondaryWindows();
    }
    return;
  }
  shutdownDeferred_ = false;
  shutDown_ = true;
  if (dialogs_.incomingCalls)
    dialogs_.incomingCalls->CloseAndJoin();  // its thread may use the link until joined

  SystemServices& system = platform_.system;
  if (settings_)
    SaveSettings(*settings_, system, SettingsFilePath(system));
  if (link_) {
    link_->DropOutbox();
    link_->HoldSends(false);
    if (link_->skypeWindow != 0)
      link_->Ping();
  }
  link_.reset();
  settings_.reset();
  DestroySecondaryDialogs();
  historyWriter_.reset();  // the lines still queued are written (a hanging disk: kClosingWait)
  for (int id :
       {timer::kCallTime, timer::kActiveCallPoll, timer::kCompanionCheck, timer::kSkypeWindow}) {
    surface_->StopTimer(id);
  }
  UnregisterGlobalHotKeys();
  if (instanceMutexHeld_)
    system.ReleaseOwnedMutex(kInstanceMutex);
  instanceMutexHeld_ = false;
  ready = 0;  // the link is gone: whatever still arrives goes to the default handling
  surface_->Close(mb::kIdOk);
}

}  // namespace parlino
