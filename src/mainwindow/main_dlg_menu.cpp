// The main window's menu commands other than the call controls, the call history and the chat:
// the own presence, the option switches, the start-up shortcut, starting Skype, the windows of
// the contacts and the calls, the tray menu's "開く", the Help menu and the speech commands.
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "mainwindow/startup_shortcut.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

namespace {

// The presence commands and the words they set.
const char* PresenceWord(int commandId) {
  switch (commandId) {
    case ID_STATUS_OFFLINE:
      return "OFFLINE";
    case ID_STATUS_ONLINE:
      return "ONLINE";
    case ID_STATUS_AWAY:
      return "AWAY";
    case ID_STATUS_NA:
      return "NA";
    case ID_STATUS_DND:
      return "DND";
    case ID_STATUS_INVISIBLE:
      return "INVISIBLE";
    default:
      return nullptr;
  }
}

// The option switches and the settings field each one keeps.
int AppSettings::*OptionField(int commandId) {
  switch (commandId) {
    case ID_VIEW_USE_DISPLAY_NAMES:
      return &AppSettings::ViewMode;
    case ID_VIEW_HIDE_OFFLINE:
      return &AppSettings::NoOffline;
    case ID_OPTION_NO_SKYPE_WINDOW:
      return &AppSettings::noskypewindow;
    case ID_OPTION_VIDEO_AUTOSTART:
      return &AppSettings::videoautostart;
    case ID_OPTION_TASK_TRAY:
      return &AppSettings::tasktray;
    default:
      return nullptr;
  }
}

}  // namespace

bool CMainDlg::OnMenuCommand(int commandId) {
  if (ready == 0 || surface_ == nullptr || !link_)
    return false;
  if (const char* word = PresenceWord(commandId)) {
    link_->SetUserStatus(word);
    return true;
  }
  if (OptionField(commandId) != nullptr) {
    SwitchOption(commandId);
    return true;
  }
  switch (commandId) {
    case ID_OPTION_STARTUP_SHORTCUT:
      SwitchStartupShortcut();
      return true;
    case ID_SKYPE_START:
      StartSkype();
      return true;
    case ID_FILE_PROFILE_SETTINGS:
      RunModalWindow(*dialogs_.profile);
      return true;
    case ID_CONTACT_ADD:
      RunModalWindow(*dialogs_.addContact);
      return true;
    case ID_CONTACT_LIST:
      RunModalWindow(*dialogs_.contactList);
      return true;
    case ID_FILE_TRANSFER_OPEN:
      OpenFileTransfer();
      return true;
    case ID_TRAY_OPEN:
      RestoreFromTray();
      return true;
    case ID_HELP_HOMEPAGE:
      ShowHomePage(webPages.homePage);
      return true;
    case ID_HELP_FEEDBACK:
      ShowHomePage(webPages.feedback);
      return true;
    case ID_HELP_ABOUT:
      ShowAbout();
      return true;
    case ID_SPEECH_SETTINGS:
      OpenSpeechSettings();
      return true;
    case ID_SPEECH_REPEAT:
      RepeatLastAnnouncement();
      return true;
    case ID_SPEECH_HISTORY:
      OpenSpeechHistory();
      return true;
    default:
      return false;
  }
}

// The window has saved the choices and handed them to the announcer; the main window puts the
// rest in force.
void CMainDlg::OpenSpeechSettings() {
  CSpeechSettingsDlg* window = dialogs_.speechSettings.get();
  if (window == nullptr || RunModalWindow(*window) != mb::kIdOk || !StillRunning())
    return;
  ApplySpeechSettings(window->Chosen());
}

void CMainDlg::OpenSpeechHistory() {
  if (dialogs_.speechHistory)
    RunModalWindow(*dialogs_.speechHistory);
}

// The menu's check mark is the option's value; the file keeps it only at shutdown.
void CMainDlg::SwitchOption(int commandId) {
  const bool on = !surface_->IsMenuItemChecked(commandId);
  surface_->CheckMenuItem(commandId, on);
  (*settings_).*OptionField(commandId) = on ? 1 : 0;
  switch (commandId) {
    case ID_VIEW_USE_DISPLAY_NAMES: {
      const auto shown = book_.Calls().find(currentPartner);
      if (shown != book_.Calls().end() && !shown->second.participants[0].empty())
        ShowPartnerName(currentPartner);
      break;
    }
    case ID_OPTION_NO_SKYPE_WINDOW:
      if (on)
        surface_->StartTimer(timer::kSkypeWindow, timer::kSkypeWindowMs);
      else
        surface_->StopTimer(timer::kSkypeWindow);
      break;
    default:
      break;  // read where it is next needed
  }
}

// The check mark shows whether the shortcut is there after the attempt, not what was asked.
void CMainDlg::SwitchStartupShortcut() {
  SystemServices& system = platform_.system;
  const bool create = !surface_->IsMenuItemChecked(ID_OPTION_STARTUP_SHORTCUT);
  SetStartupShortcut(system, create);
  const bool exists = StartupShortcutExists(system);
  surface_->CheckMenuItem(ID_OPTION_STARTUP_SHORTCUT, exists);
  if (exists != create) {
    ShowBox(create ? kStartupShortcutFailedText : kStartupShortcutRemoveFailedText, kErrorCaption,
            mb::kIconError);
  }
}

// Skype's program as the registry names it; nothing is handed to the shell that is not an
// existing file.
void CMainDlg::StartSkype() {
  SystemServices& system = platform_.system;
  const std::string path = link_->skypePath;
  if (path.empty() || !system.FileExists(path) || system.ShellOpen(path, "") <= 32)
    ShowBox(kSkypeStartFailedText, kErrorCaption, mb::kIconError);
}

// The partner picker in mode: the chosen Skype name, or nullopt.
std::optional<std::string> CMainDlg::PickContact(int mode) {
  CCallDlg* picker = dialogs_.partnerPicker.get();
  if (picker == nullptr || surface_ == nullptr)
    return std::nullopt;
  picker->SetMode(mode);
  if (RunModalWindow(*picker) != mb::kIdOk || !StillRunning())
    return std::nullopt;
  return picker->ChosenName();
}

// 32911: a recipient chosen in the picker, Skype's own file transfer window opened for them and
// brought to the front.
void CMainDlg::OpenFileTransfer() {
  const std::optional<std::string> recipient = PickContact(CCallDlg::kFileTransferRecipient);
  if (!recipient)
    return;
  link_->OpenFileTransfer(*recipient);
  if (!StillRunning())
    return;
  SystemServices& system = platform_.system;
  if (const WindowHandle skype = system.FindTopLevelWindowByClass(kSkypeMainWindowClass))
    system.ForceForeground(skype);
}

}  // namespace parlino
