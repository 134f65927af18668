#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino {

// The debug window is created first, its window at once (shown only in debug mode). Then the
// ten secondary dialogs are constructed, without windows, in this order: add contact, contact
// list, own profile, partner picker, call history, conference participants, call status list,
// incoming calls, conference status, chat; then the two speech windows.
void CMainDlg::CreateSecondaryDialogs() {
  historyWriter_ =
      std::make_unique<HistoryWriter>(platform_.system, platform_.threads.BackgroundThreadsAllowed()
                                                            ? HistoryWriter::Running::kOnItsThread
                                                            : HistoryWriter::Running::kWhenWaited);
  const SecondaryDialogFactory::Inputs in{platform_,       *link_,          *settings_,
                                          book_.Calls(),   book_.Groups(),  announcer_,
                                          speechSettings_, markedContacts_, *historyWriter_};
  SecondaryDialogFactory& make = dialogFactory_;
  dialogs_.debug = make.MakeDebug(in);
  platform_.dialogs.CreateModeless(*dialogs_.debug, surface_->Handle(), debugMode != 0);

  dialogs_.addContact = make.MakeAddContact(in);
  dialogs_.contactList = make.MakeContactList(in);
  dialogs_.profile = make.MakeProfile(in);
  dialogs_.partnerPicker = make.MakePartnerPicker(in);
  dialogs_.history = make.MakeHistory(in);
  dialogs_.conference = make.MakeConference(in);
  dialogs_.callStatusList = make.MakeCallStatusList(in);
  dialogs_.incomingCalls = make.MakeIncomingCalls(in);
  dialogs_.conferenceStatus = make.MakeConferenceStatus(in);
  dialogs_.chat = make.MakeChat(in);
  dialogs_.speechSettings = make.MakeSpeechSettings(in);
  dialogs_.speechHistory = make.MakeSpeechHistory(in);
}

// The ten and the speech windows in the order of construction, then the debug window (its window
// first).
void CMainDlg::DestroySecondaryDialogs() {
  dialogs_.addContact.reset();
  dialogs_.contactList.reset();
  dialogs_.profile.reset();
  dialogs_.partnerPicker.reset();
  dialogs_.history.reset();
  dialogs_.conference.reset();
  dialogs_.callStatusList.reset();
  dialogs_.incomingCalls.reset();
  dialogs_.conferenceStatus.reset();
  dialogs_.chat.reset();
  dialogs_.speechSettings.reset();
  dialogs_.speechHistory.reset();
  if (dialogs_.debug && WindowExists(dialogs_.debug.get())) {
    if (DialogSurface* debugWindow = platform_.dialogs.SurfaceOf(*dialogs_.debug))
      debugWindow->Close(mb::kIdCancel);
  }
  dialogs_.debug.reset();
}

}  // namespace parlino
