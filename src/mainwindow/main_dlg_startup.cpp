/*
 * Brings the main window up: decides whether the program may run at all, then builds what it works
 * with and starts looking for Skype. OnInit drives the steps in an order that matters, since later
 * ones read members that earlier ones fill. RefuseStart comes first and also loads
 * speechSettings_, which the announcer, the companion timer and the hot keys depend on. The
 * options and debugMode are read before the link exists, and the link exists before the search for
 * Skype and the timers that consult it.
 */
#include <utility>

#include "app/font_set.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "mainwindow/startup_shortcut.h"
#include "skype/skype_link.h"
#include "speech/speech_library_texts.h"

namespace parlino {

using namespace main_window;

bool CMainDlg::OnInit(DialogSurface& surface) {
  // No link exists yet, so this scope holds no sends; its end still takes up texts that came in
  // during the start and carries out a deferred Shutdown.
  const HandlerScope scope(*this);
  surface_ = &surface;
  if (RefuseStart())
    return false;
  if (!WindowsSpeechInUse() && !platform_.speech.IsFound())
    ShowBox(speech_texts::kLibraryMissingText, kErrorCaption, mb::kIconError);

  surface.AppendSystemMenuItem(IDM_ABOUTBOX, kAboutMenuText);
  // The window icon (128, big and small) is set by the dialog host.
  ApplyFonts();
  surface.SetCaption(std::string("Parlino") + ": " + "Skype接続確認中");
  trayIconShown = 0;
  connected = 0;
  InitCallTable();
  callButtonStarts = 1;
  LoadOptionsAndMenuMarks();
  ready = 1;
  debugMode = ReadDebugSwitch(platform_.system, SettingsFilePath(platform_.system));
  answersTableSizes_ = platform_.system.TestHooksEnabled();
  webPages = ReadWebPages(platform_.system, SettingsFilePath(platform_.system));
  CreateLink();
  CreateSecondaryDialogs();
  // Must precede the search for Skype: an attach handled during it calls SetSkypeConnected(1, 0),
  // which a later switch-off would undo.
  SetSkypeConnected(0, 0);
  CheckSkypeAndDiscover();
  StartTimers();
  UpdateLoginDisplay();
  surface.StartTimer(timer::kRepaint, timer::kRepaintMs);
  if (speechSettings_.globalHotKeys)
    RegisterGlobalHotKeys();
  return true;
}

// One instance only, no earlier edition, and the companion must be running. A refused start
// closes the window at once and leaves nothing behind: no options are written.
bool CMainDlg::RefuseStart() {
  SystemServices& system = platform_.system;
  const auto instance = system.CreateOwnedMutex(kInstanceMutex);
  if (instance.alreadyExisted) {
    // The mutex belongs to the running instance; bring that one back instead.
    const WindowHandle first =
        system.FindWindowWithProperty(kInstanceProperty, 1, surface_->Handle());
    // 0 if the running instance has the mutex but has not marked its window yet; this start still
    // ends.
    if (first != 0)
      system.RestoreAndActivate(first);
    surface_->Close(mb::kIdOk);
    return true;
  }
  // If the mutex neither existed nor could be created, the start goes on, and the flag keeps
  // Shutdown from releasing what is not held.
  instanceMutexHeld_ = instance.created;

  const auto refuse = [&] {
    if (instanceMutexHeld_)
      system.ReleaseOwnedMutex(kInstanceMutex);
    instanceMutexHeld_ = false;
    surface_->Close(mb::kIdOk);
    return true;
  };
  if (system.MutexExists(kEarlierEditionMutex))
    return refuse();

  // Set before the companion box can open, so that a second start made meanwhile finds this window
  // and brings it forward.
  system.SetWindowProperty(surface_->Handle(), kInstanceProperty, 1);

  // Who speaks is chosen first: with Windows' own speech the companion is not needed.
  speechSettings_ = LoadSpeechSettings(system, SettingsFilePath(system));
  if (speechSettings_.windowsSpeech && platform_.speechRoute != nullptr)
    platform_.speechRoute->UseWindowsSpeech(true);
  // Asks the route, not the option: with windowsSpeech set but no speechRoute, the companion is
  // still required.
  if (!WindowsSpeechInUse() && !CompanionRunning()) {
    ReportCompanionMissing();
    return refuse();
  }
  return false;
}

bool CMainDlg::CompanionRunning() {
  return platform_.system.MutexExists(kCompanionMutex);
}

bool CMainDlg::WindowsSpeechInUse() const {
  return platform_.speechRoute != nullptr && platform_.speechRoute->UsesWindowsSpeech();
}

void CMainDlg::ReportCompanionMissing() {
  ShowBox(kCompanionMissingText, kErrorCaption, mb::kIconError);
}

void CMainDlg::ApplyFonts() {
  for (int label : {IDC_LOGIN_NAME_LABEL, IDC_LOGIN_STATE_LABEL, IDC_PARTNER_NAME_LABEL,
                    IDC_PARTNER_STATE_LABEL, IDC_CALL_STATUS_LABEL, IDC_CALL_TIME_LABEL}) {
    surface_->SetFont(label, font::kLabel);
  }
  for (int field : {IDC_LOGIN_NAME, IDC_LOGIN_STATE, IDC_PARTNER_NAME, IDC_PARTNER_STATE,
                    IDC_CALL_STATUS, IDC_CALL_TIME}) {
    surface_->SetFont(field, font::kField);
  }
  for (int button :
       {IDC_CHOOSE_PARTNER_BUTTON, IDC_CALL_BUTTON, IDC_HOLD_BUTTON, IDC_VIDEO_BUTTON}) {
    surface_->SetFont(button, font::kButton);
  }
}

void CMainDlg::InitCallTable() {
  // Whole strings are moved in: assigning a literal to a member here trips a false -Wrestrict
  // of the i686 compiler.
  currentPartner = std::string(kNoPartner);
  // The entry behind "no partner chosen"; OnCurrentUserHandle returns currentPartner to this key
  // when another user logs in.
  book_.Open(kNoPartner) = CallEntry{.callId = "0",
                                     .groupKey = "0",
                                     .participantCount = 0,
                                     .participants = {kNoPartner},
                                     .displayName = "未選択",
                                     .elapsedSeconds = 0,
                                     .isConference = 0,
                                     .videoSending = 0};
  SetCallState(kNoPartner, call_state::kIdle);
}

void CMainDlg::LoadOptionsAndMenuMarks() {
  SystemServices& system = platform_.system;
  settings_ = std::make_unique<AppSettings>();
  LoadSettings(*settings_, system, SettingsFilePath(system));

  const std::pair<int, int AppSettings::*> marks[] = {
      {ID_VIEW_USE_DISPLAY_NAMES, &AppSettings::ViewMode},
      {ID_VIEW_HIDE_OFFLINE, &AppSettings::NoOffline},
      {ID_OPTION_NO_SKYPE_WINDOW, &AppSettings::noskypewindow},
      {ID_OPTION_VIDEO_AUTOSTART, &AppSettings::videoautostart},
      {ID_OPTION_TASK_TRAY, &AppSettings::tasktray},
  };
  // Only the value 1 sets a mark; 0 or 2 leaves the item unmarked.
  for (const auto& [command, field] : marks) {
    surface_->CheckMenuItem(command, (*settings_).*field == 1);
  }
  surface_->CheckMenuItem(ID_OPTION_STARTUP_SHORTCUT, StartupShortcutExists(system));

  markedContacts_.Load(system, MarkedContacts::FilePath(system));
  announcer_.SetChoices(speechSettings_.choices);
  announcer_.SetMarkedContacts(markedContacts_.Names());
}

void CMainDlg::CreateLink() {
  // Going through ShowBox gives the link's boxes a ModalLoop, so held sends go out before the box
  // opens.
  auto messageBox = [this](std::string_view text, std::string_view caption, unsigned flags) {
    if (surface_ != nullptr)
      ShowBox(text, caption, flags);
  };
  link_ = std::make_unique<SkypeLink>(platform_.transport, platform_.system, std::move(messageBox),
                                      surface_->Handle(), debugMode);
}

// Without Skype the program stays open, with everything that needs Skype disabled.
void CMainDlg::CheckSkypeAndDiscover() {
  if (link_->IsSkypeInstalled() != 0) {
    link_->Discover();
  } else {
    // A Shutdown requested under this box is only deferred, because modalLoops_ is above 0, so
    // StartTimers still finds link_ and settings_.
    ShowBox(kSkypeMissingText, kErrorCaption, mb::kIconError);
  }
}

void CMainDlg::StartTimers() {
  // Started even when Skype was not found; OnLoggedOut starts the same timer to look for Skype
  // again.
  surface_->StartTimer(timer::kRediscovery, timer::kRediscoveryMs);
  surface_->StartTimer(timer::kCallTime, timer::kCallTimeMs);
  if (!WindowsSpeechInUse())
    surface_->StartTimer(timer::kCompanionCheck, timer::kCompanionCheckMs);
  if (settings_->noskypewindow == 1) {
    surface_->StartTimer(timer::kSkypeWindow, timer::kSkypeWindowMs);
  }
  if (link_->friendStatusesKnown == 0) {
    surface_->StartTimer(timer::kOnlinePoll, timer::kOnlinePollMs);
    surface_->StartTimer(timer::kOnlineRefresh, timer::kOnlineRefreshMs);
  }
}

}  // namespace parlino
