#include "mainwindow/main_dlg.h"

#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

CMainDlg::CMainDlg(Platform& platform, SecondaryDialogFactory& dialogFactory)
    : platform_(platform),
      dialogFactory_(dialogFactory),
      announcer_(platform.speech, platform.system) {
  // Announcements waiting for their turn are spoken from a short timer that runs only while
  // something waits.
  announcer_.SetPendingListener([this] {
    if (surface_ != nullptr)
      surface_->StartTimer(main_window::timer::kSpeechPump, main_window::timer::kSpeechPumpMs);
  });
}

CMainDlg::~CMainDlg() = default;

void CMainDlg::OnDestroy() {
  // The window can end without Shutdown only when the start was refused or the session ends;
  // nothing is saved then.
  ready = 0;
  if (surface_ != nullptr)
    RemoveTrayIcon();  // an icon would outlive its window until the mouse passed over it
  surface_ = nullptr;
}

void CMainDlg::Speak(AnnouncementKind kind, std::string_view text, std::string subject) {
  announcer_.Announce({kind, std::string(text), std::move(subject)});
}

void CMainDlg::OnSpeechPumpTick() {
  announcer_.Pump();
  if (!announcer_.HasPending() && surface_ != nullptr)
    surface_->StopTimer(main_window::timer::kSpeechPump);
}

bool CMainDlg::WindowExists(const Dialog* dialog) const {
  return dialog != nullptr && platform_.dialogs.WindowExists(*dialog);
}

}  // namespace parlino
