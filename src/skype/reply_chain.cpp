/*
 * Turns Skype's inbound texts into events by trying two fixed tables of rules in order, one for
 * ordinary replies and one for refusals. RunReplyRules skips the rules whose prefix does not fit
 * the text and stops at the first that takes it. ReadRefusal splits an error text into the form
 * RunRefusalRules needs, which then does the same with the refusal table. The rules tried on a
 * text get the same SkypeLink, so an earlier one can change what a later one finds there.
 */
#include <array>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino {
namespace {

using namespace reply_rules;

// Many rows share a prefix, so their order decides: a "CALL " text is offered to rule 3 before
// rule 26, and moving a row can change the event a text yields. The numbers are written by hand
// and reported through takenBy, so they have to be kept in step with the rows.
constexpr std::array<ReplyRule, 39> kChain{{
    {1, "pong", "PONG", Pong},
    {2, "routing", "CALL ", Routing},
    {3, "known call status", "CALL ", KnownCallStatus},
    {4, "partner handle", "CALL ", PartnerHandle},
    {5, "partner display name", "CALL ", PartnerDisplayName},
    {6, "call type", "CALL ", CallTypeAnswer},
    {7, "participant count", "CALL ", ParticipantCount},
    {8, "participant", "CALL ", Participant},
    {9, "own profile value", "PROFILE ", OwnProfileValue},
    {10, "own profile set", "PROFILE ", OwnProfileSet},
    {11, "user property", "USER ", UserProperty},
    {12, "friend list", "USERS ", FriendList},
    {13, "own handle", "CURRENTUSERHANDLE ", CurrentUserHandle},
    {14, "own status", "USERSTATUS ", UserStatus},
    {15, "version", "SKYPEVERSION ", SkypeVersion},
    {16, "search results", "USERS ", SearchResults},
    {17, "contact added", "USER ", ContactAdded},
    {18, "contact removed", "USER ", ContactRemoved},
    {19, "friend presence", "USER ", FriendPresence},
    {20, "full name", "USER ", FullName},
    {21, "country", "USER ", Country},
    {22, "city", "USER ", City},
    {23, "language", "USER ", Language},
    {24, "active calls", "CALLS ", ActiveCalls},
    {25, "conference id", "CALL ", ConferenceId},
    {26, "any call status", "CALL ", AnyCallStatus},
    {27, "video status", "CALL ", VideoStatus},
    {28, "video send status", "CALL ", VideoSendStatus},
    {29, "chat window", "CHAT ", ChatWindow},
    {30, "message received", "MESSAGE ", MessageReceived},
    {31, "message sent", "MESSAGE ", MessageSent},
    {32, "message property", "MESSAGE ", MessageProperty},
    {33, "incoming ringing", "CALL ", IncomingRinging},
    {34, "chat activity", "CHAT ", ChatActivity},
    {35, "missed messages", "CHATMESSAGES ", MissedMessages},
    {36, "contact request", "USER ", ContactRequest},
    {37, "contact request answered", "USER ", ContactRequestAnswered},
    {38, "microphone", "MUTE ", MuteState},
    {39, "keypad tone echoed", "SET CALL ", DtmfEcho},
}};

// There is no prefix to filter by here, so a rule has to tell from the refusal and the link alone
// whether it is concerned.
constexpr std::array<RefusalRule, 12> kRefusals{{
    {"chat message refused", ChatMessageRefused},
    {"call refused", CallCommandRefused},
    {"user property refused", UserPropertyRefused},
    {"search detail refused", SearchDetailRefused},
    {"own profile refused", OwnProfileRefused},
    {"own profile set refused", OwnProfileSetRefused},
    {"chat message query refused", ChatMessageQueryRefused},
    {"chat create refused", ChatCreateRefused},
    {"missed messages refused", MissedMessagesRefused},
    {"contact request answer refused", ContactRequestRefused},
    {"microphone refused", MuteRefused},
    {"keypad tone refused", DtmfRefused},
}};

bool IsCommandWord(std::string_view word) {
  if (word.empty())
    return false;
  for (char c : word) {
    if (c < 'A' || c > 'Z')
      return false;
  }
  return true;
}

}  // namespace

std::span<const ReplyRule> ReplyRuleChain() {
  return kChain;
}

SkypeEvent RunReplyRules(SkypeLink& link, std::string_view text, int* takenBy) {
  if (takenBy != nullptr)
    *takenBy = 0;
  if (text.empty())
    return {};
  for (const ReplyRule& rule : kChain) {
    // Each rule tests its prefix itself; testing it here first spares most calls.
    if (reply_text::ObjectLength(text, rule.prefix) == 0)
      continue;
    RuleResult event = rule.apply(link, text);
    // A rule that yields nothing or code 0 has not taken the text, even if it updated the link,
    // and the later rules still get their turn.
    if (event && event->code != 0) {
      if (takenBy != nullptr)
        *takenBy = rule.number;
      return std::move(*event);
    }
  }
  return {};
}

std::optional<CommandRefusal> ReadRefusal(std::string_view text, std::string_view answered) {
  if (!text.starts_with("ERROR ") && !text.starts_with("Error "))
    return std::nullopt;
  // Both spellings are six characters long with their blank.
  const std::string_view rest = text.substr(6);
  CommandRefusal refusal;
  refusal.command = answered;
  refusal.code = reply_text::FirstWord(rest);
  refusal.text = reply_text::RestAfter(rest, refusal.code.size() + 1);
  // For "ERROR 92 CALL: Unrecognised identity" the code is "92", the word ends at 4 and
  // commandWord becomes "CALL". A text such as "Unknown message" leaves it empty because of the
  // lower-case letters, as does a single word with no ':' or blank after it.
  const std::size_t wordEnd = refusal.text.find_first_of(": ");
  const std::string_view word = refusal.text.substr(0, wordEnd);
  if (wordEnd != std::string_view::npos && IsCommandWord(word))
    refusal.commandWord = word;
  return refusal;
}

std::span<const RefusalRule> RefusalRuleChain() {
  return kRefusals;
}

SkypeEvent RunRefusalRules(SkypeLink& link, const CommandRefusal& refusal) {
  // Stored before the rules run, so the link keeps the refusal even when none of them takes it.
  link.lastErrorCode = refusal.code;
  link.lastErrorText = refusal.text;
  for (const RefusalRule& rule : kRefusals) {
    RuleResult event = rule.apply(link, refusal);
    if (event && event->code != 0)
      return std::move(*event);
  }
  return {};
}

}  // namespace parlino
