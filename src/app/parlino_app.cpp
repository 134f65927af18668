/*
 * Runs one main window, held on the stack while RunModal lasts.
 */
#include "app/parlino_app.h"

#include "mainwindow/main_dlg.h"

namespace parlino {

int CParlinoApp::Run() {
  CMainDlg mainDlg(platform_);
  platform_.dialogs.RunModal(mainDlg, 0);
  return 0;
}

}  // namespace parlino
