#include "mainwindow/main_dlg.h"

#include "skype/skype_link.h"

namespace parlino {

CMainDlg::CMainDlg(Platform& platform) : platform_(platform) {}

CMainDlg::~CMainDlg() = default;

void CMainDlg::OnDestroy() {
  // The window can end without Shutdown only when the start was refused or the session ends;
  // nothing is saved then.
  ready = 0;
  surface_ = nullptr;
}

}  // namespace parlino
