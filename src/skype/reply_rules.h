#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "skype/reply_event.h"
#include "skype/skype_event.h"

namespace parlino {

class SkypeLink;

// What a rule yields: an event with a non-zero code, or nothing when it does not take the text.
using RuleResult = std::optional<SkypeEvent>;

// One reply rule: looks at an inbound text, may update the link's caches, and yields an event.
using ReplyRuleFn = RuleResult (*)(SkypeLink& link, std::string_view text);

struct ReplyRule {
  int number;               // place in the chain, from 1
  std::string_view name;    // what the rule recognises
  std::string_view prefix;  // every text the rule takes starts with it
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
RuleResult Pong(SkypeLink& link, std::string_view text);
RuleResult CurrentUserHandle(SkypeLink& link, std::string_view text);
RuleResult UserStatus(SkypeLink& link, std::string_view text);
RuleResult SkypeVersion(SkypeLink& link, std::string_view text);
RuleResult ActiveCalls(SkypeLink& link, std::string_view text);

// Call status (rules_call_status.cpp).
RuleResult Routing(SkypeLink& link, std::string_view text);
RuleResult KnownCallStatus(SkypeLink& link, std::string_view text);
RuleResult AnyCallStatus(SkypeLink& link, std::string_view text);
RuleResult IncomingRinging(SkypeLink& link, std::string_view text);

// Answers to the GET CALL queries and call notices (rules_call_queries.cpp).
RuleResult PartnerHandle(SkypeLink& link, std::string_view text);
RuleResult PartnerDisplayName(SkypeLink& link, std::string_view text);
RuleResult CallType(SkypeLink& link, std::string_view text);
RuleResult ParticipantCount(SkypeLink& link, std::string_view text);
RuleResult Participant(SkypeLink& link, std::string_view text);
RuleResult ConferenceId(SkypeLink& link, std::string_view text);
RuleResult VideoStatus(SkypeLink& link, std::string_view text);
RuleResult VideoSendStatus(SkypeLink& link, std::string_view text);

// Own profile and viewed profile (rules_profile.cpp).
RuleResult OwnProfileValue(SkypeLink& link, std::string_view text);
RuleResult OwnProfileSet(SkypeLink& link, std::string_view text);
RuleResult UserProperty(SkypeLink& link, std::string_view text);
// Skype refused "GET USER <handle> <property>" (an error reply handled while that command was
// being sent): the property of the viewed profile counts as not set, as for an empty value.
RuleResult UserPropertyRefused(SkypeLink& link, std::string_view commandInFlight);

// Contacts and user search (rules_contacts.cpp).
RuleResult FriendList(SkypeLink& link, std::string_view text);
RuleResult SearchResults(SkypeLink& link, std::string_view text);
RuleResult ContactAdded(SkypeLink& link, std::string_view text);
RuleResult ContactRemoved(SkypeLink& link, std::string_view text);
RuleResult FriendPresence(SkypeLink& link, std::string_view text);
RuleResult FullName(SkypeLink& link, std::string_view text);
RuleResult Country(SkypeLink& link, std::string_view text);
RuleResult City(SkypeLink& link, std::string_view text);
RuleResult Language(SkypeLink& link, std::string_view text);

// Chat (rules_chat.cpp).
RuleResult ChatWindow(SkypeLink& link, std::string_view text);
RuleResult MessageReceived(SkypeLink& link, std::string_view text);
RuleResult MessageSent(SkypeLink& link, std::string_view text);
RuleResult MessageProperty(SkypeLink& link, std::string_view text);
}  // namespace reply_rules

}  // namespace parlino
