#pragma once

#include <span>
#include <string_view>

#include "skype/reply_event.h"
#include "skype/skype_event.h"

namespace parlino {

class SkypeLink;

// One reply rule: looks at an inbound text, may update the link's caches, and returns an event
// whose code is 0 when the rule does not take the text.
using ReplyRuleFn = SkypeEvent (*)(SkypeLink& link, std::string_view text);

struct ReplyRule {
  int number;             // place in the chain, from 1
  std::string_view name;  // what the rule recognises
  ReplyRuleFn apply;
};

// The rules in the order they are tried; the first non-zero code wins.
std::span<const ReplyRule> ReplyRuleChain();

// Runs the chain on one sanitised inbound text. Code 0 when no rule takes it; takenBy, when
// given, receives the number of the rule that took the text (0 for none).
SkypeEvent RunReplyRules(SkypeLink& link, std::string_view text, int* takenBy = nullptr);

// Keeps the code and text of an "Error " reply (a text that no rule took).
void RecordErrorReply(SkypeLink& link, std::string_view text);

// The rules, grouped by the files that hold them.
namespace reply_rules {
// Connection and identity (rules_connection.cpp).
SkypeEvent Pong(SkypeLink& link, std::string_view text);
SkypeEvent CurrentUserHandle(SkypeLink& link, std::string_view text);
SkypeEvent UserStatus(SkypeLink& link, std::string_view text);
SkypeEvent SkypeVersion(SkypeLink& link, std::string_view text);
SkypeEvent ActiveCalls(SkypeLink& link, std::string_view text);

// Call status (rules_call_status.cpp).
SkypeEvent Routing(SkypeLink& link, std::string_view text);
SkypeEvent KnownCallStatus(SkypeLink& link, std::string_view text);
SkypeEvent AnyCallStatus(SkypeLink& link, std::string_view text);
SkypeEvent IncomingRinging(SkypeLink& link, std::string_view text);

// Answers to the GET CALL queries and call notices (rules_call_queries.cpp).
SkypeEvent PartnerHandle(SkypeLink& link, std::string_view text);
SkypeEvent PartnerDisplayName(SkypeLink& link, std::string_view text);
SkypeEvent CallType(SkypeLink& link, std::string_view text);
SkypeEvent ParticipantCount(SkypeLink& link, std::string_view text);
SkypeEvent Participant(SkypeLink& link, std::string_view text);
SkypeEvent ConferenceId(SkypeLink& link, std::string_view text);
SkypeEvent VideoStatus(SkypeLink& link, std::string_view text);
SkypeEvent VideoSendStatus(SkypeLink& link, std::string_view text);

// Own profile and viewed profile (rules_profile.cpp).
SkypeEvent OwnProfileValue(SkypeLink& link, std::string_view text);
SkypeEvent OwnProfileSet(SkypeLink& link, std::string_view text);
SkypeEvent UserProperty(SkypeLink& link, std::string_view text);

// Contacts and user search (rules_contacts.cpp).
SkypeEvent FriendList(SkypeLink& link, std::string_view text);
SkypeEvent SearchResults(SkypeLink& link, std::string_view text);
SkypeEvent ContactAdded(SkypeLink& link, std::string_view text);
SkypeEvent ContactRemoved(SkypeLink& link, std::string_view text);
SkypeEvent FriendPresence(SkypeLink& link, std::string_view text);
SkypeEvent FullName(SkypeLink& link, std::string_view text);
SkypeEvent Country(SkypeLink& link, std::string_view text);
SkypeEvent City(SkypeLink& link, std::string_view text);
SkypeEvent Language(SkypeLink& link, std::string_view text);

// Chat (rules_chat.cpp).
SkypeEvent ChatWindow(SkypeLink& link, std::string_view text);
SkypeEvent MessageReceived(SkypeLink& link, std::string_view text);
SkypeEvent MessageSent(SkypeLink& link, std::string_view text);
SkypeEvent MessageProperty(SkypeLink& link, std::string_view text);
}  // namespace reply_rules

}  // namespace parlino
