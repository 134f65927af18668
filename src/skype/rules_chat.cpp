// Chat notices: a chat window opened, message status, and the GET CHATMESSAGE answers.
#include <array>
#include <optional>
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

RuleResult MessageSent(SkypeLink&, std::string_view text) {
  const auto message = IdWithStatus(text, kMessage, "SENT");
  if (!message)
    return {};
  return EventOf(skype_event::kMessageSent).CallId(*message);
}

RuleResult MessageProperty(SkypeLink&, std::string_view text) {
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
    if (notice->property == property)
      return EventOf(code).CallId(notice->id).Value(notice->value);
  }
  return {};
}

}  // namespace parlino::reply_rules
