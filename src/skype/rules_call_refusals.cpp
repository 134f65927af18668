// Skype's refusal of a CALL command ("ERROR 92 CALL: Unrecognised identity"): the call or
// conference the program placed will never be routed, so its pending mark ends at once.
//
// A refusal handled inside the send names the command exactly; it is taken when that command
// is the one the pending mark stands for, unless Skype's text names another command word. A refusal
// that arrives after the send returned is known only by the command word in Skype's text ("CALL");
// Skype answers commands in the order they were sent, and a CALL is the only command that leaves a
// pending mark until Skype answers, so the call or conference still waiting for its first ROUTING
// is the one refused.
#include "skype/call_rule_helpers.h"
#include "skype/reply_rules.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {

constexpr std::string_view kCallCommand = "CALL ";

// The first name of the list a CALL command carries.
std::string_view FirstInvitee(std::string_view list) {
  return Trimmed(list.substr(0, list.find(',')));
}

// The conference's CALL has no leg yet: none has routed, or only a call from Skype's window
// that has left the legs.
bool ConferenceWaiting(const SkypeLink& link) {
  return link.conferenceActive == 1 && link.conferenceLegsSeen == 0;
}

RuleResult EndPendingCall(SkypeLink& link, const CommandRefusal& refusal) {
  link.pendingCall.active = 0;
  return EventOf(skype_event::kCallRefusedBySkype)
      .Subject(link.pendingCall.text1)
      .Value(refusal.text);
}

RuleResult EndPendingConference(SkypeLink& link, const CommandRefusal& refusal) {
  link.pendingConference.active = 0;
  link.conferenceActive = 0;
  link.conferenceLegCount = 0;
  link.conferenceLegsSeen = 0;
  return EventOf(skype_event::kConferenceRefusedBySkype)
      .Subject(link.pendingConference.text1)
      .Value(refusal.text);
}

}  // namespace

RuleResult CallCommandRefused(SkypeLink& link, const CommandRefusal& refusal) {
  // A refusal that names another command ("ALTER CALL: ...", a late answer to a video command
  // handled inside a later CALL's send) is never the CALL's.
  if (!refusal.commandWord.empty() && refusal.commandWord != "CALL")
    return {};
  if (!refusal.command.empty()) {
    if (!refusal.command.starts_with(kCallCommand))
      return {};
    const std::string_view list = refusal.command.substr(kCallCommand.size());
    if (link.pendingCall.active == 1 && list == link.pendingCall.text1)
      return EndPendingCall(link, refusal);
    if (ConferenceWaiting(link) && FirstInvitee(list) == link.pendingConference.text1)
      return EndPendingConference(link, refusal);
    return {};
  }
  if (refusal.commandWord != "CALL")
    return {};
  if (link.pendingCall.active == 1)
    return EndPendingCall(link, refusal);
  if (ConferenceWaiting(link))
    return EndPendingConference(link, refusal);
  return {};
}

}  // namespace parlino::reply_rules
