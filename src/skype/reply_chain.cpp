#include <array>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino {
namespace {

using namespace reply_rules;

constexpr std::array<ReplyRule, 33> kChain{{
    {1, "pong", Pong},
    {2, "routing", Routing},
    {3, "known call status", KnownCallStatus},
    {4, "partner handle", PartnerHandle},
    {5, "partner display name", PartnerDisplayName},
    {6, "call type", CallType},
    {7, "participant count", ParticipantCount},
    {8, "participant", Participant},
    {9, "own profile value", OwnProfileValue},
    {10, "own profile set", OwnProfileSet},
    {11, "user property", UserProperty},
    {12, "friend list", FriendList},
    {13, "own handle", CurrentUserHandle},
    {14, "own status", UserStatus},
    {15, "version", SkypeVersion},
    {16, "search results", SearchResults},
    {17, "contact added", ContactAdded},
    {18, "contact removed", ContactRemoved},
    {19, "friend presence", FriendPresence},
    {20, "full name", FullName},
    {21, "country", Country},
    {22, "city", City},
    {23, "language", Language},
    {24, "active calls", ActiveCalls},
    {25, "conference id", ConferenceId},
    {26, "any call status", AnyCallStatus},
    {27, "video status", VideoStatus},
    {28, "video send status", VideoSendStatus},
    {29, "chat window", ChatWindow},
    {30, "message received", MessageReceived},
    {31, "message sent", MessageSent},
    {32, "message property", MessageProperty},
    {33, "incoming ringing", IncomingRinging},
}};

}  // namespace

std::span<const ReplyRule> ReplyRuleChain() {
  return kChain;
}

SkypeEvent RunReplyRules(SkypeLink& link, std::string_view text, int* takenBy) {
  for (const ReplyRule& rule : kChain) {
    SkypeEvent event = rule.apply(link, text);
    if (event.code != 0) {
      if (takenBy != nullptr)
        *takenBy = rule.number;
      return event;
    }
  }
  if (takenBy != nullptr)
    *takenBy = 0;
  return {};
}

void RecordErrorReply(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kPrefix = "Error ";
  const std::string_view code = reply_text::WordAfter(text, kPrefix);
  link.lastErrorCode = code;
  link.lastErrorText = reply_text::RestAfter(text, kPrefix.size() + code.size() + 1);
}

}  // namespace parlino
