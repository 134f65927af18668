// Chat notices: a chat window opened, message status, and the GET CHATMESSAGE answers.
#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {

constexpr std::string_view kMessage = "MESSAGE ";

// The id of "<object> <id> STATUS <word>", or nothing.
std::optional<std::string_view> IdWithStatus(std::string_view text, std::string_view object,
                                             std::string_view word) {
  const auto notice = ReadNotice(text, object, "STATUS");
  if (!notice || FirstWord(notice->value) != word)
    return std::nullopt;
  return notice->id;
}

// A refusal that arrives after the send names no command: these are the ones Skype gives a chat
// message (no chat name, an unknown chat, a failed send, an empty message).
bool IsChatMessageRefusal(const CommandRefusal& refusal) {
  static constexpr std::array<std::string_view, 5> kCodes{"43", "105", "509", "510", "511"};
  if (!refusal.commandWord.empty())
    return refusal.commandWord == "CHATMESSAGE";
  return std::find(kCodes.begin(), kCodes.end(), refusal.code) != kCodes.end();
}

// A refusal after the send names no command: these are the ones Skype gives a message query
// (an id that is no number, an unknown message).
bool IsChatMessageQueryRefusal(const CommandRefusal& refusal) {
  if (!refusal.commandWord.empty())
    return refusal.commandWord == "CHATMESSAGE";
  return refusal.code == "14" || refusal.code == "15";
}

}  // namespace

RuleResult ChatWindow(SkypeLink&, std::string_view text) {
  const auto chat = IdWithStatus(text, "CHAT ", "DIALOG");
  if (!chat)
    return {};
  return EventOf(skype_event::kChatDialog).CallId(*chat);
}

RuleResult MessageReceived(SkypeLink&, std::string_view text) {
  const auto message = IdWithStatus(text, kMessage, "RECEIVED");
  if (!message)
    return {};
  return EventOf(skype_event::kMessageReceived).CallId(*message);
}

RuleResult MessageSent(SkypeLink& link, std::string_view text) {
  // "MESSAGE <id> STATUS SENDING" answers a CHATMESSAGE: the message the ledger names was taken.
  // A SENDING that answers no command is a notice about a message sent elsewhere. It yields
  // nothing; a message comes back when it is SENT.
  if (IdWithStatus(text, kMessage, "SENDING")) {
    if (const CommandLedger::Entry* answered = link.Answering()) {
      std::deque<SentChatMessage>& awaited = link.chatMessagesAwaitingReply;
      const auto taken = std::find_if(awaited.begin(), awaited.end(), [&](const auto& sent) {
        return answered->command == "CHATMESSAGE " + sent.chatName + " " + sent.text;
      });
      if (taken != awaited.end())
        awaited.erase(taken);
    }
    return {};
  }
  const auto message = IdWithStatus(text, kMessage, "SENT");
  if (!message)
    return {};
  return EventOf(skype_event::kMessageSent).CallId(*message);
}

RuleResult ChatMessageRefused(SkypeLink& link, const CommandRefusal& refusal) {
  std::deque<SentChatMessage>& awaited = link.chatMessagesAwaitingReply;
  if (awaited.empty())
    return {};
  auto refused = awaited.end();
  if (!refusal.command.empty()) {
    // Inside the send: the command itself names the chat and the text.
    refused = std::find_if(awaited.begin(), awaited.end(), [&](const SentChatMessage& sent) {
      return refusal.command == "CHATMESSAGE " + sent.chatName + " " + sent.text;
    });
  } else if (IsChatMessageRefusal(refusal)) {
    refused = awaited.begin();  // answers come in the order the commands went
  }
  if (refused == awaited.end())
    return {};
  SentChatMessage message = std::move(*refused);
  awaited.erase(refused);
  return EventOf(skype_event::kChatMessageRefused).CallId(message.chatName).Value(message.text);
}

RuleResult ChatMessageQueryRefused(SkypeLink& link, const CommandRefusal& refusal) {
  std::deque<std::string>& queries = link.chatMessageQueries;
  std::string messageId;
  if (!refusal.command.empty()) {
    // Inside the send: the command names the message.
    constexpr std::string_view kQuery = "GET CHATMESSAGE ";
    if (!refusal.command.starts_with(kQuery))
      return {};
    messageId = FirstWord(refusal.command.substr(kQuery.size()));
    if (const auto it = std::find(queries.begin(), queries.end(), messageId); it != queries.end())
      queries.erase(it);
  } else {
    if (queries.empty() || !IsChatMessageQueryRefusal(refusal))
      return {};
    messageId = std::move(queries.front());  // answers come in the order the commands went
    queries.pop_front();
  }
  return EventOf(skype_event::kChatMessageQueryRefused).CallId(messageId);
}

RuleResult MessageProperty(SkypeLink& link, std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, int>, 4> kProperties{{
      {"CHATNAME", skype_event::kMessageChatName},
      {"FROM_HANDLE", skype_event::kMessageFrom},
      {"TIMESTAMP", skype_event::kMessageTimestamp},
      {"BODY", skype_event::kMessageBody},
  }};
  const auto notice = ReadNotice(text, kMessage);
  if (!notice)
    return {};
  for (const auto& [property, code] : kProperties) {
    if (notice->property == property) {
      std::deque<std::string>& queries = link.chatMessageQueries;
      if (const auto it = std::find(queries.begin(), queries.end(), notice->id);
          it != queries.end())
        queries.erase(it);
      return EventOf(code).CallId(notice->id).Value(notice->value);
    }
  }
  return {};
}

}  // namespace parlino::reply_rules
