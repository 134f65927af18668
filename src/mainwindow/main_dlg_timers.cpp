#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

void CMainDlg::OnTimer(int timerId) {
  if (ready == 0 || surface_ == nullptr)
    return;
  switch (timerId) {
    case timer::kRediscovery:
      OnRediscoveryTick();
      break;
    case timer::kCompanionCheck:
      OnCompanionCheckTick();
      break;
    default:
      break;
  }
}

// Skype is asked again every tick until it has told us the own presence.
void CMainDlg::OnRediscoveryTick() {
  if (!link_->userStatus.empty()) {
    surface_->StopTimer(timer::kRediscovery);
    return;
  }
  link_->Discover();
}

// The program cannot speak without the companion: it ends, with the options saved.
void CMainDlg::OnCompanionCheckTick() {
  if (CompanionRunning())
    return;
  surface_->StopTimer(timer::kCompanionCheck);
  ReportCompanionMissing();
  Shutdown();
}

}  // namespace parlino
