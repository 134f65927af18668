#pragma once

#include <string_view>

#include "skype/chat_message.h"

namespace parlino {

// What the main window hands the chat component.
class ChatMessageSink {
 public:
  virtual ~ChatMessageSink() = default;

  // A message sent or received; windowOpen tells whether the chat dialog is shown now.
  virtual void ChatMessageArrived(const ChatMessage& message, bool windowOpen) = 0;
  // Someone (editor) changed a message already logged: body is its new text.
  virtual void ChatMessageEdited(std::string_view messageId, std::string_view body,
                                 std::string_view editor, bool windowOpen) = 0;
  // Skype reports a chat dialog (only called while the chat dialog is shown).
  virtual void AddChatWindow(std::string_view chatName, std::string_view partner, bool announce,
                             bool switchTo) = 0;
  // Skype's CHAT <name> STATUS DIALOG: the answer to the user's CHAT CREATE for partnerAsked, or
  // (partnerAsked empty) a notice of Skype's own.
  virtual void ChatDialogReported(std::string_view chatName, std::string_view partnerAsked) = 0;
  // Skype refused to open a chat with partner (reason: Skype's code and text).
  virtual void ChatCreateRefused(std::string_view partner, std::string_view reason) = 0;
  // Skype refused a message sent to chatName: text goes back to that chat, and the user hears
  // why (reason: Skype's code and text).
  virtual void ChatMessageRefused(std::string_view chatName, std::string_view text,
                                  std::string_view reason) = 0;
  // The number of chat windows the component holds.
  virtual int WindowCount() const = 0;
};

}  // namespace parlino
