// Minimising into the notification area: with the tray option on, a minimised main window is
// hidden behind one icon (128) that brings it back. The window is never hidden without that
// icon: when the shell refuses it, the window stays minimised on the taskbar.
#include "mainwindow/main_dlg.h"

namespace parlino {

namespace {
// The mouse messages the tray icon reports in lParam.
constexpr std::intptr_t kLeftButtonDown = 0x0201;   // WM_LBUTTONDOWN
constexpr std::intptr_t kRightButtonDown = 0x0204;  // WM_RBUTTONDOWN
}  // namespace

void CMainDlg::OnSize(bool minimized) {
  const HandlerScope scope(*this);
  if (!minimized || ready == 0 || surface_ == nullptr || !settings_)
    return;
  if (settings_->tasktray == 0) {
    RemoveTrayIcon();
    return;
  }
  AddTrayIcon();
  if (trayIconShown == 1) {
    surface_->ShowWindow(ShowMode::kHide);
    hiddenInTray_ = true;
  }
}

void CMainDlg::AddTrayIcon() {
  if (trayIconShown == 1)
    return;
  trayIconShown = platform_.system.AddTrayIcon(surface_->Handle()) ? 1 : 0;
}

void CMainDlg::RemoveTrayIcon() {
  if (trayIconShown == 0)
    return;
  if (platform_.system.RemoveTrayIcon(surface_->Handle()))
    trayIconShown = 0;
}

// The icon stays until the window is next minimised with the option off.
void CMainDlg::RestoreFromTray() {
  hiddenInTray_ = false;
  platform_.system.RestoreAndActivate(surface_->Handle());
}

// The tray icon's mouse messages and the shell's new taskbar.
bool CMainDlg::OnShellMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  SystemServices& system = platform_.system;
  const unsigned trayMessage = system.TrayCallbackMessage();
  if (trayMessage != 0 && message == trayMessage) {
    if (wParam != IDI_PARLINO)
      return true;
    if (lParam == kLeftButtonDown)
      RestoreFromTray();
    else if (lParam == kRightButtonDown)
      system.ShowTrayMenu(surface_->Handle());
    return true;
  }
  const unsigned taskbarCreated = system.TaskbarCreatedMessage();
  if (taskbarCreated != 0 && message == taskbarCreated) {
    OnTaskbarCreated();
    return true;
  }
  return false;
}

// A restarted shell has forgotten every icon: ours is added again, and a window hidden behind
// it comes back when that fails.
void CMainDlg::OnTaskbarCreated() {
  if (trayIconShown == 1) {
    trayIconShown = 0;
    AddTrayIcon();
  }
  if (hiddenInTray_ && trayIconShown == 0) {
    hiddenInTray_ = false;
    surface_->ShowWindow(ShowMode::kRestore);
  }
}

}  // namespace parlino
