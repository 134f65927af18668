#include "mainwindow/about_dlg.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"

namespace parlino {

using namespace main_window;

namespace {
constexpr int kEnter = 1;   // IDOK
constexpr int kEscape = 2;  // IDCANCEL
}  // namespace

void CMainDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case kEnter:
      break;  // Enter never closes the main window
    case kEscape:
      surface_->ShowWindow(ShowMode::kMinimize);
      break;
    case ID_FILE_EXIT:
      // The same request as the title bar's close button.
      OnSysCommand(kScClose);
      break;
    case ID_HELP_MANUAL:
      OpenManual();
      break;
    default:
      OnCallControlCommand(commandId);
      break;
  }
}

bool CMainDlg::OnSysCommand(unsigned command) {
  if (surface_ == nullptr)
    return false;
  const unsigned id = command & kSysCommandMask;
  if (id == kScClose) {
    if (ready == 0)
      return false;
    ConfirmExit();
    return true;  // consumed either way: only Shutdown closes the window
  }
  if (id == IDM_ABOUTBOX) {
    CAboutDlg about;
    platform_.dialogs.RunModal(about, surface_->Handle());
    return true;
  }
  return false;
}

}  // namespace parlino
