#pragma once

#include <string>
#include <string_view>

namespace parlino {

// One chat message, complete: the main window collects its parts from Skype one reply at a time.
struct ChatMessage {
  std::string chatName;
  std::string sender;  // the sender's Skype name
  int timestamp = 0;   // seconds since 1970-01-01 UTC, as Skype reports them
  std::string body;
};

// What the main window hands the chat component.
class ChatMessageSink {
 public:
  virtual ~ChatMessageSink() = default;

  // A message sent or received; windowOpen tells whether the chat dialog is shown now.
  virtual void ChatMessageArrived(const ChatMessage& message, bool windowOpen) = 0;
  // Skype reports a chat dialog (only called while the chat dialog is shown).
  virtual void AddChatWindow(std::string_view chatName, std::string_view partner, bool announce,
                             bool switchTo) = 0;
  // Skype refused a message sent to chatName: text goes back to that chat, and the user hears
  // why (reason: Skype's code and text).
  virtual void ChatMessageRefused(std::string_view chatName, std::string_view text,
                                  std::string_view reason) = 0;
  // The number of chat windows the component holds.
  virtual int WindowCount() const = 0;
};

}  // namespace parlino
