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

// Skype's refusal of a command: "ERROR <code> <text>" (older clients write "Error"), with what
// is known of the command it answers. The link's ledger names the command: the oldest still
// awaiting an answer that the refusal can belong to (Skype answers in the order sent, inside the
// send of the command, of a later one, or after). When the ledger holds none, the refusal is
// known only by the command word Skype names in its text ("CALL" of "ERROR 92 CALL: ...").
struct CommandRefusal {
  std::string_view command;      // the command the ledger says it answers, else empty
  std::string_view commandWord;  // the upper-case word before ':' or ' ' in the text, else empty
  std::string_view code;         // "92"
  std::string_view text;         // "CALL: Unrecognised identity"
};

// Reads an error reply; nothing when the text is not one.
std::optional<CommandRefusal> ReadRefusal(std::string_view text, std::string_view answered);

// One refusal rule: takes the refusal of a command its chain waits for, ends that wait, and
// yields the event that tells the waiting window.
using RefusalRuleFn = RuleResult (*)(SkypeLink& link, const CommandRefusal& refusal);

struct RefusalRule {
  std::string_view name;
  RefusalRuleFn apply;
};

std::span<const RefusalRule> RefusalRuleChain();

// Keeps the refusal's code and text in the link and runs the refusal rules; code 0 when none
// takes it.
SkypeEvent RunRefusalRules(SkypeLink& link, const CommandRefusal& refusal);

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
RuleResult CallTypeAnswer(SkypeLink& link, std::string_view text);
RuleResult ParticipantCount(SkypeLink& link, std::string_view text);
RuleResult Participant(SkypeLink& link, std::string_view text);
RuleResult ConferenceId(SkypeLink& link, std::string_view text);
RuleResult VideoStatus(SkypeLink& link, std::string_view text);
RuleResult VideoSendStatus(SkypeLink& link, std::string_view text);

// Skype refused the CALL of a call or conference still waiting for its first ROUTING
// (rules_call_refusals.cpp).
RuleResult CallCommandRefused(SkypeLink& link, const CommandRefusal& refusal);

// Own profile and viewed profile (rules_profile.cpp).
RuleResult OwnProfileValue(SkypeLink& link, std::string_view text);
RuleResult OwnProfileSet(SkypeLink& link, std::string_view text);
RuleResult UserProperty(SkypeLink& link, std::string_view text);
// Skype refused "GET USER <handle> <property>" of the viewer: the property of the viewed
// profile counts as not set, as for an empty value.
RuleResult UserPropertyRefused(SkypeLink& link, const CommandRefusal& refusal);
// Skype refused "GET PROFILE <property>" (a property this Skype does not know): it counts as
// answered and not set, and its mark keeps the refusal (event 1011).
RuleResult OwnProfileRefused(SkypeLink& link, const CommandRefusal& refusal);
// Skype refused "SET PROFILE <property> <value>": the mark keeps the refusal (event 1012).
RuleResult OwnProfileSetRefused(SkypeLink& link, const CommandRefusal& refusal);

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
// Skype refused the search detail awaited: it counts as not set (events 1304 to 1307).
RuleResult SearchDetailRefused(SkypeLink& link, const CommandRefusal& refusal);

// Chat (rules_chat.cpp).
RuleResult ChatWindow(SkypeLink& link, std::string_view text);
RuleResult MessageReceived(SkypeLink& link, std::string_view text);
RuleResult MessageSent(SkypeLink& link, std::string_view text);
RuleResult MessageProperty(SkypeLink& link, std::string_view text);
// Skype refused a chat message the program sent: its chat and text go back (1710).
RuleResult ChatMessageRefused(SkypeLink& link, const CommandRefusal& refusal);
// Skype refused a property of a message (GET CHATMESSAGE): that message's chain ends (1711).
RuleResult ChatMessageQueryRefused(SkypeLink& link, const CommandRefusal& refusal);
RuleResult ChatActivity(SkypeLink& link, std::string_view text);
RuleResult MissedMessages(SkypeLink& link, std::string_view text);
// Skype refused CHAT CREATE: the partner asked for comes back (1718).
RuleResult ChatCreateRefused(SkypeLink& link, const CommandRefusal& refusal);
// Skype does not know SEARCH MISSEDCHATMESSAGES (1714).
RuleResult MissedMessagesRefused(SkypeLink& link, const CommandRefusal& refusal);

// Contact requests (rules_contact_requests.cpp).
RuleResult ContactRequest(SkypeLink& link, std::string_view text);
RuleResult ContactRequestAnswered(SkypeLink& link, std::string_view text);
// Skype refused the answer to a contact request (1015).
RuleResult ContactRequestRefused(SkypeLink& link, const CommandRefusal& refusal);

// The microphone and the keypad (rules_call_audio.cpp).
RuleResult MuteState(SkypeLink& link, std::string_view text);
RuleResult DtmfEcho(SkypeLink& link, std::string_view text);
// Skype refused SET MUTE (1017) or a keypad tone (1019).
RuleResult MuteRefused(SkypeLink& link, const CommandRefusal& refusal);
RuleResult DtmfRefused(SkypeLink& link, const CommandRefusal& refusal);
}  // namespace reply_rules

}  // namespace parlino
