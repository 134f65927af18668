#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_settings.h"
#include "mainwindow/call_table.h"
#include "platform/dialog.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_event.h"

namespace parlino {

class SkypeLink;

// The main window (dialog 102): start-up and shutdown, the picture of all calls, the dispatch
// of Skype's texts, the timers and the main window's commands. Its files:
//   main_dlg_startup.cpp    OnInit, the refusals and the order of start-up
//   main_dlg_shutdown.cpp   the exit confirmation and Shutdown
//   main_dlg_skype.cpp      attach, WM_COPYDATA, DispatchEvent, SetSkypeConnected
//   main_dlg_timers.cpp     the timer ticks
//   main_dlg_commands.cpp   buttons, menu and system menu commands
//   main_dlg_calls.cpp      call-table operations
//   main_dlg_dialogs.cpp    the secondary dialogs' construction and destruction
class CMainDlg : public Dialog {
 public:
  explicit CMainDlg(Platform& platform);
  ~CMainDlg() override;
  CMainDlg(const CMainDlg&) = delete;
  CMainDlg& operator=(const CMainDlg&) = delete;

  int TemplateId() const override { return IDD_MAIN; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override;
  void OnCommand(int commandId, bool fromMenu) override;
  void OnTimer(int timerId) override;
  bool OnSysCommand(unsigned command) override;
  bool OnCopyData(WindowHandle sender, std::string_view bytes) override;
  bool OnAppMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                    std::intptr_t& result) override;

  // The single way the program ends after a successful start: saves the options, says goodbye
  // to Skype, releases everything and closes the window. Runs once; later calls do nothing.
  void Shutdown();

  // Switches everything that needs Skype on or off; connecting asks Skype for the own identity,
  // presence, contacts and calls unless keepPresenceMenus is 1.
  void SetSkypeConnected(int connectedNow, int keepPresenceMenus);

  // Call-table operations.
  void SetCallState(const std::string& key, int state);
  void RefreshCallMenus();

  // Null before start-up created them and after Shutdown released them.
  SkypeLink* Link() const { return link_.get(); }
  AppSettings* Settings() const { return settings_.get(); }

  // State, read by the secondary dialogs and the event handlers.
  int ready = 0;      // while 0 the window handles nothing of its own
  int debugMode = 0;  // copies API traffic to the debug window when non-zero; never set
  int connected = 0;
  int trayIconShown = 0;
  int callButtonStarts = 1;
  std::string currentPartner = kNoPartner;
  std::string nextGroupKey = "1";
  CallTable callTable;
  GroupTable groupTable;

 private:
  // Start-up.
  bool RefuseStart();
  void ApplyFonts();
  void InitCallTable();
  void LoadOptionsAndMenuMarks();
  void CreateLink();
  void CheckSkypeAndDiscover();
  void StartTimers();
  bool CompanionRunning();
  void ReportCompanionMissing();

  // Skype's texts.
  void DispatchEvent(const SkypeEvent& event);

  // Exit.
  void ConfirmExit();

  // Timers.
  void OnRediscoveryTick();
  void OnCompanionCheckTick();

  // The secondary dialogs and the debug window, owned for the whole run.
  void CreateSecondaryDialogs();
  void DestroySecondaryDialogs();

  Platform& platform_;
  DialogSurface* surface_ = nullptr;
  std::unique_ptr<AppSettings> settings_;
  std::unique_ptr<SkypeLink> link_;
  bool instanceMutexHeld_ = false;
  bool shutDown_ = false;
};

}  // namespace parlino
