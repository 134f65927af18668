// Chat notices: a chat window opened, message status, and the GET CHATMESSAGE answers.
#include <array>
#include <utility>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {
constexpr std::string_view kMessage = "MESSAGE ";
}  // namespace

RuleResult ChatWindow(SkypeLink&, std::string_view text) {
  constexpr std::string_view kChat = "CHAT ";
  if (!StartsWith(text, kChat) || !Contains(text, " STATUS DIALOG"))
    return {};
  return EventOf(skype_event::kChatDialog).CallId(WordAfter(text, kChat));
}

RuleResult MessageReceived(SkypeLink&, std::string_view text) {
  if (!StartsWith(text, kMessage) || !Contains(text, " STATUS RECEIVED"))
    return {};
  return EventOf(skype_event::kMessageReceived).CallId(WordAfter(text, kMessage));
}

RuleResult MessageSent(SkypeLink&, std::string_view text) {
  if (!StartsWith(text, kMessage) || !Contains(text, " STATUS SENT"))
    return {};
  return EventOf(skype_event::kMessageSent).CallId(WordAfter(text, kMessage));
}

RuleResult MessageProperty(SkypeLink&, std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, int>, 4> kProperties{{
      {" CHATNAME ", skype_event::kMessageChatName},
      {" FROM_HANDLE ", skype_event::kMessageFrom},
      {" TIMESTAMP ", skype_event::kMessageTimestamp},
      {" BODY ", skype_event::kMessageBody},
  }};
  if (!StartsWith(text, kMessage))
    return {};
  const std::string_view id = WordAfter(text, kMessage);
  for (const auto& [property, code] : kProperties) {
    if (!Contains(text, property))
      continue;
    const std::size_t prefix = kMessage.size() + id.size() + property.size();
    return EventOf(code).CallId(id).Value(RestAfter(text, prefix));
  }
  return {};
}

}  // namespace parlino::reply_rules
