/*
 * Builds the main window's secondary dialogs, one method per dialog, each passing on just the
 * references from Inputs that its dialog's constructor takes. The factory holds no data of its
 * own, and the caller owns each dialog it gets back. Inputs consists of references, so the objects
 * behind them must exist before any of these methods is called.
 */
#include "mainwindow/secondary_dialogs.h"

#include "app/app_settings.h"
#include "platform/platform.h"

namespace parlino {

std::unique_ptr<CDebugDlg> SecondaryDialogFactory::MakeDebug(const Inputs& in) {
  return std::make_unique<CDebugDlg>(in.platform, in.link);
}

std::unique_ptr<CAddContactDlg> SecondaryDialogFactory::MakeAddContact(const Inputs& in) {
  return std::make_unique<CAddContactDlg>(in.platform, in.link, in.announcer);
}

std::unique_ptr<CContactListDlg> SecondaryDialogFactory::MakeContactList(const Inputs& in) {
  return std::make_unique<CContactListDlg>(in.platform, in.settings, in.link, in.announcer,
                                           in.markedContacts);
}

std::unique_ptr<CProfileDlg> SecondaryDialogFactory::MakeProfile(const Inputs& in) {
  return std::make_unique<CProfileDlg>(in.platform, in.link, in.announcer);
}

// Settings come before the link here but after it in MakeHistory, so each call has to follow the
// parameter order of its own dialog's constructor.
std::unique_ptr<CCallDlg> SecondaryDialogFactory::MakePartnerPicker(const Inputs& in) {
  return std::make_unique<CCallDlg>(in.platform, in.settings, in.link);
}

std::unique_ptr<CHistoryDlg> SecondaryDialogFactory::MakeHistory(const Inputs& in) {
  return std::make_unique<CHistoryDlg>(in.platform, in.link, in.settings, in.historyWriter);
}

std::unique_ptr<CConferenceDlg> SecondaryDialogFactory::MakeConference(const Inputs& in) {
  return std::make_unique<CConferenceDlg>(in.platform, in.settings, in.link, in.callTable);
}

std::unique_ptr<CConnectingDlg> SecondaryDialogFactory::MakeCallStatusList(const Inputs& in) {
  return std::make_unique<CConnectingDlg>(in.platform, in.link, in.settings, in.callTable,
                                          in.groupTable);
}

std::unique_ptr<CRingingDlg> SecondaryDialogFactory::MakeIncomingCalls(const Inputs& in) {
  return std::make_unique<CRingingDlg>(in.platform, in.link, in.settings, in.callTable,
                                       in.groupTable);
}

// Takes both tables, as the call status list and the incoming calls do, and the announcer as well.
std::unique_ptr<CConferenceStatusDlg> SecondaryDialogFactory::MakeConferenceStatus(
    const Inputs& in) {
  return std::make_unique<CConferenceStatusDlg>(in.platform, in.link, in.settings, in.callTable,
                                                in.groupTable, in.announcer);
}

std::unique_ptr<CChatDlg> SecondaryDialogFactory::MakeChat(const Inputs& in) {
  return std::make_unique<CChatDlg>(in.platform, in.link, in.settings, in.announcer);
}

std::unique_ptr<CSpeechSettingsDlg> SecondaryDialogFactory::MakeSpeechSettings(const Inputs& in) {
  // The path of the settings file is worked out here, when the dialog is built. speechSettings is
  // const in Inputs, so this reference gives no way to change the main window's settings.
  return std::make_unique<CSpeechSettingsDlg>(in.platform, in.announcer, in.speechSettings,
                                              SettingsFilePath(in.platform.system));
}

std::unique_ptr<CSpeechHistoryDlg> SecondaryDialogFactory::MakeSpeechHistory(const Inputs& in) {
  return std::make_unique<CSpeechHistoryDlg>(in.platform, in.announcer);
}

// The static object is built on the first call and every later call returns the same one. Callers
// get a reference, not ownership, and must not delete it.
SecondaryDialogFactory& SecondaryDialogFactory::Default() {
  static SecondaryDialogFactory factory;
  return factory;
}

}  // namespace parlino
