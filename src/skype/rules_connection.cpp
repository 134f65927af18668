// Connection and identity replies: PONG, CURRENTUSERHANDLE, USERSTATUS, SKYPEVERSION, CALLS.
#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

// Only the answer to the shutdown's own PING detaches; a PING typed in the debug window, or a
// PONG nobody asked for, leaves the link attached.
RuleResult Pong(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, "PONG"))
    return {};
  const CommandLedger::Entry* ping = link.Answering();
  const int tag = ping != nullptr ? ping->tag : 0;
  if (tag == SkypeLink::kAlivePing || (ping == nullptr && link.alivePingsAwaited > 0)) {
    if (link.alivePingsAwaited > 0)
      --link.alivePingsAwaited;
    return EventOf(skype_event::kSkypeAlive);
  }
  if (tag == SkypeLink::kShutdownPing)
    link.skypeWindow = 0;
  return EventOf(skype_event::kPong);
}

RuleResult CurrentUserHandle(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kPrefix = "CURRENTUSERHANDLE ";
  if (!StartsWith(text, kPrefix))
    return {};
  // The link is updated before the event is built, so the field and the event carry the same
  // handle.
  link.currentUserHandle = RestAfter(text, kPrefix.size());
  return EventOf(skype_event::kCurrentUserHandle).Value(link.currentUserHandle);
}

RuleResult UserStatus(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kPrefix = "USERSTATUS ";
  if (!StartsWith(text, kPrefix))
    return {};
  // The user logged out of Skype: the link detaches (after the chain), as for CONNSTATUS.
  if (RestAfter(text, kPrefix.size()) == "LOGGEDOUT")
    return {};
  link.userStatus = RestAfter(text, kPrefix.size());
  return EventOf(skype_event::kUserStatus).Value(link.userStatus);
}

RuleResult SkypeVersion(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kPrefix = "SKYPEVERSION ";
  if (!StartsWith(text, kPrefix))
    return {};
  link.skypeVersion = RestAfter(text, kPrefix.size());
  return EventOf(skype_event::kSkypeVersion).Value(link.skypeVersion);
}

RuleResult ActiveCalls(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kPrefix = "CALLS ";
  if (!StartsWith(text, kPrefix))
    return {};
  // The CALLS reply does not say who asked. The mode stored by SearchActiveCalls picks the code,
  // and a mode other than kActiveCallsPollMode counts as the search at start.
  const int code = link.activeCallsMode == kActiveCallsPollMode ? skype_event::kActiveCallsPoll
                                                                : skype_event::kActiveCallsAtStart;
  return EventOf(code).Value(RestAfter(text, kPrefix.size()));
}

}  // namespace parlino::reply_rules
