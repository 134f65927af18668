#pragma once

#include <string_view>

#include "chat/chat_message_sink.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// The chat windows (dialog 171): up to twenty chats, their messages and their read-out.
class CChatDlg : public Dialog, public ChatMessageSink {
 public:
  static constexpr int kTemplateId = 171;

  CChatDlg(Platform& platform, SkypeLink& link, AppSettings& settings);
  CChatDlg(const CChatDlg&) = delete;
  CChatDlg& operator=(const CChatDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // A complete chat message, sent or received.
  void ChatMessageArrived(const ChatMessage& message, bool windowOpen) override;
  // Skype opened a chat.
  void AddChatWindow(std::string_view chatName, std::string_view partner, bool announce,
                     bool switchTo) override;
  // How many chat windows the dialog holds.
  int WindowCount() const override;

 protected:
  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
};

}  // namespace parlino
