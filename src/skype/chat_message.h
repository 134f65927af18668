#pragma once

#include <string>
#include <utility>
#include <vector>

#include "skype/message_type.h"

namespace parlino {

// One chat message, complete: its parts are collected from Skype one answer at a time.
struct ChatMessage {
  ChatMessage() = default;
  ChatMessage(std::string chatName, std::string sender, int timestamp, std::string body)
      : chatName(std::move(chatName)),
        sender(std::move(sender)),
        timestamp(timestamp),
        body(std::move(body)) {}

  std::string chatName;
  std::string sender;  // the sender's Skype name
  int timestamp = 0;   // seconds since 1970-01-01 UTC, as Skype reports them
  std::string body;
  std::string id;                                 // Skype's message id; empty when not known
  ChatMessageType type = ChatMessageType::kSaid;  // what the message is
  std::vector<std::string> users;                 // the users a member event names
};

}  // namespace parlino
