// The Help menu: the manual beside the program, the two web pages and the about box.
#include "mainwindow/about_dlg.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "mainwindow/web_address.h"

namespace parlino {

using namespace main_window;

// "Manual.txt" beside the executable, opened with the shell only when it is there.
void CMainDlg::OpenManual() {
  if (surface_ == nullptr)
    return;
  SystemServices& system = platform_.system;
  std::string path = system.ExeDirectory();
  if (!path.empty() && path.back() != '\\')
    path += '\\';
  path += kManualFileName;
  if (!system.FileExists(path) || system.ShellOpen(path, "open") <= 32)
    ShowBox(kManualFailedText, kErrorCaption, mb::kIconError);
}

// The browser's answer is not waited for; only an address that is not an https address (one
// the settings file named wrongly) is refused.
void CMainDlg::ShowHomePage(const std::string& address) {
  if (!IsHttpsAddress(address)) {
    ShowBox(kWebPageFailedText, kErrorCaption, mb::kIconError);
    return;
  }
  platform_.system.ShellOpen(address, "");
}

void CMainDlg::ShowAbout() {
  CAboutDlg about;
  RunModalWindow(about);
}

}  // namespace parlino
