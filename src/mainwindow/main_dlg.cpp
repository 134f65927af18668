#include "mainwindow/main_dlg.h"

namespace parlino {

bool CMainDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  surface.SetCaption("Parlino: Skype接続確認中");
  return true;
}

void CMainDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

}  // namespace parlino
