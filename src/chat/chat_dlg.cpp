#include "chat/chat_dlg.h"

namespace parlino {

CChatDlg::CChatDlg(Platform& platform, SkypeLink& link, AppSettings& settings)
    : platform_(platform), link_(link), settings_(settings) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CChatDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CChatDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CChatDlg::ChatMessageArrived(const ChatMessage& /*message*/, bool /*windowOpen*/) {}

void CChatDlg::AddChatWindow(std::string_view /*chatName*/, std::string_view /*partner*/,
                             bool /*announce*/, bool /*switchTo*/) {}

int CChatDlg::WindowCount() const {
  return 0;
}

}  // namespace parlino
