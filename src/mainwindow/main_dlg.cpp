#include "mainwindow/main_dlg.h"

#include "skype/skype_link.h"
#include "speech/speech.h"

namespace parlino {

CMainDlg::CMainDlg(Platform& platform, SecondaryDialogFactory& dialogFactory)
    : platform_(platform), dialogFactory_(dialogFactory) {}

CMainDlg::~CMainDlg() = default;

void CMainDlg::OnDestroy() {
  // The window can end without Shutdown only when the start was refused or the session ends;
  // nothing is saved then.
  ready = 0;
  if (surface_ != nullptr)
    RemoveTrayIcon();  // an icon would outlive its window until the mouse passed over it
  surface_ = nullptr;
}

void CMainDlg::Speak(std::string_view text) {
  SpeakText(platform_.speech, text);
}

bool CMainDlg::WindowExists(const Dialog* dialog) const {
  return dialog != nullptr && platform_.dialogs.WindowExists(*dialog);
}

}  // namespace parlino
