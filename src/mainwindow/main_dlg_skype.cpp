#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

namespace {
constexpr int kAttached = 4;                // OnAttachStatus: Skype accepted us
constexpr int kActiveCallsAfterAttach = 0;  // the reply becomes event 1101
}  // namespace

bool CMainDlg::OnAppMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                            std::intptr_t& result) {
  if (ready == 0 || !link_)
    return false;
  if (message == link_->attachMessage) {
    if (link_->OnAttachStatus(lParam, wParam) == kAttached)
      SetSkypeConnected(1, 0);
    result = 1;
    return true;
  }
  return false;
}

// Only Skype's own window is listened to, and only once it has attached: a text from any other
// window (or from anyone while detached) is never decoded.
bool CMainDlg::OnCopyData(WindowHandle sender, std::string_view bytes) {
  if (ready == 0 || !link_ || link_->skypeWindow == 0 || sender != link_->skypeWindow) {
    return false;
  }
  DispatchEvent(link_->Decode(bytes));
  return true;
}

void CMainDlg::DispatchEvent(const SkypeEvent& event) {
  switch (event.code) {
    default:
      break;  // codes without a main window action; the reply rule has updated the caches
  }
}

void CMainDlg::SetSkypeConnected(int connectedNow, int keepPresenceMenus) {
  connected = connectedNow;
  if (connectedNow == 0 || !link_)
    return;
  if (keepPresenceMenus == 0) {
    link_->RequestCurrentUserHandle();
    link_->RequestUserStatus();
    link_->SearchFriends();
    link_->SearchActiveCalls(kActiveCallsAfterAttach);
  }
  surface_->StartTimer(timer::kActiveCallPoll, timer::kActiveCallPollMs);
}

}  // namespace parlino
