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
#include "text/ascii_case.h"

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

// Whether a chat's name can be the answer to "CHAT CREATE <partner>". Skype names a dialog
// "#<creator>/$<partner>;<hex>"; a name of another shape names no one, and is taken as the
// answer to the oldest create.
bool ChatNameFits(std::string_view chatName, std::string_view partner) {
  const std::size_t slash = chatName.find("/$");
  const std::size_t semicolon = chatName.find(';', slash == std::string_view::npos ? 0 : slash);
  if (!chatName.starts_with('#') || slash == std::string_view::npos ||
      semicolon == std::string_view::npos)
    return true;
  const std::string_view creator = chatName.substr(1, slash - 1);
  const std::string_view other = chatName.substr(slash + 2, semicolon - slash - 2);
  return text::EqualsIgnoringAsciiCase(creator, partner) ||
         text::EqualsIgnoringAsciiCase(other, partner);
}

}  // namespace

// "CHAT <name> STATUS DIALOG": Skype opened a chat. When it is the answer to a CHAT CREATE, the
// partner asked for is the subject; a notice of Skype's own has none.
RuleResult ChatWindow(SkypeLink& link, std::string_view text) {
  const auto chat = IdWithStatus(text, "CHAT ", "DIALOG");
  if (!chat)
    return {};
  std::deque<std::string>& creates = link.chatCreatesAwaited;
  const auto answered = std::find_if(creates.begin(), creates.end(),
                                     [&](const std::string& h) { return ChatNameFits(*chat, h); });
  std::string partner;
  if (answered != creates.end()) {
    partner = std::move(*answered);
    creates.erase(answered);
  }
  return EventOf(skype_event::kChatDialog).CallId(*chat).Subject(partner);
}

// "CHAT <name> ACTIVITY_TIMESTAMP <t>": something happened in the chat. Skype 5.7 and later
// leave out the notice of some messages, and this is all that comes of them.
RuleResult ChatActivity(SkypeLink&, std::string_view text) {
  const auto notice = ReadNotice(text, "CHAT ", "ACTIVITY_TIMESTAMP");
  if (!notice)
    return {};
  return EventOf(skype_event::kChatActivity).CallId(notice->id);
}

// "CHATMESSAGES <id>, <id>": the answer to SEARCH MISSEDCHATMESSAGES.
RuleResult MissedMessages(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kList = "CHATMESSAGES ";
  if (!text.starts_with(kList) || link.missedMessagesSearchPending == 0)
    return {};
  link.missedMessagesSearchPending = 0;
  return EventOf(skype_event::kMissedMessages).Value(RestAfter(text, kList.size()));
}

RuleResult MessageReceived(SkypeLink&, std::string_view text) {
  const auto message = IdWithStatus(text, kMessage, "RECEIVED");
  if (!message)
    return {};
  return EventOf(skype_event::kMessageReceived).CallId(*message);
}

RuleResult MessageSent(SkypeLink& link, std::string_view text) {
  // "MESSAGE <id> STATUS SENDING" is Skype's answer to CHATMESSAGE: the oldest message awaited
  // was taken. It yields nothing; the message comes back when it is SENT.
  if (IdWithStatus(text, kMessage, "SENDING") && !link.chatMessagesAwaitingReply.empty()) {
    link.chatMessagesAwaitingReply.pop_front();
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

RuleResult ChatCreateRefused(SkypeLink& link, const CommandRefusal& refusal) {
  std::deque<std::string>& creates = link.chatCreatesAwaited;
  if (creates.empty())
    return {};
  std::string partner;
  if (!refusal.command.empty()) {
    // Inside the send: the command names the partner.
    constexpr std::string_view kCreate = "CHAT CREATE ";
    if (!refusal.command.starts_with(kCreate))
      return {};
    const std::string_view asked = refusal.command.substr(kCreate.size());
    const auto it = std::find(creates.begin(), creates.end(), asked);
    if (it == creates.end())
      return {};
    partner = std::move(*it);
    creates.erase(it);
  } else {
    // Later: the codes Skype gives CHAT CREATE (no such user, no dialog opened).
    const bool create = refusal.commandWord.empty() ? refusal.code == "507" || refusal.code == "508"
                                                    : refusal.commandWord == "CHAT";
    if (!create)
      return {};
    partner = std::move(creates.front());
    creates.pop_front();
  }
  return EventOf(skype_event::kChatCreateRefused).Subject(partner);
}

// A Skype of an older protocol does not know SEARCH MISSEDCHATMESSAGES.
RuleResult MissedMessagesRefused(SkypeLink& link, const CommandRefusal& refusal) {
  if (link.missedMessagesSearchPending == 0)
    return {};
  // Later: Skype's refusal of a search it does not know ("ERROR 3 Search: unknown WHAT"), while
  // no other search awaits its answer.
  const bool ours = !refusal.command.empty()
                        ? refusal.command.starts_with("SEARCH MISSEDCHATMESSAGES")
                        : (refusal.commandWord == "SEARCH" || refusal.code == "3") &&
                              link.userSearchPending == 0 && link.friendSearchPending == 0;
  if (!ours)
    return {};
  link.missedMessagesSearchPending = 0;
  return EventOf(skype_event::kMissedMessagesRefused);
}

RuleResult MessageProperty(SkypeLink& link, std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, int>, 6> kProperties{{
      {"CHATNAME", skype_event::kMessageChatName},
      {"FROM_HANDLE", skype_event::kMessageFrom},
      {"TIMESTAMP", skype_event::kMessageTimestamp},
      {"BODY", skype_event::kMessageBody},
      {"TYPE", skype_event::kMessageType},
      {"USERS", skype_event::kMessageUsers},
  }};
  const auto notice = ReadNotice(text, kMessage);
  if (!notice)
    return {};
  // Skype tells of an edit unasked: who edited it, then the new body.
  if (notice->property == "EDITED_BY")
    return EventOf(skype_event::kMessageEdited).CallId(notice->id).Value(notice->value);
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
