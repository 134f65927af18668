// Contact requests: another user asks to be added (RECEIVEDAUTHREQUEST), and the user's answer
// (ISAUTHORIZED) is confirmed or refused.
#include <algorithm>
#include <deque>
#include <string>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {

constexpr std::string_view kUser = "USER ";

}  // namespace

// "USER <handle> RECEIVEDAUTHREQUEST <text>" asks; the same with an empty text tells that the
// request is answered (Skype sends it after the answer).
RuleResult ContactRequest(SkypeLink& link, std::string_view text) {
  const auto notice = ReadNotice(text, kUser, "RECEIVEDAUTHREQUEST");
  if (!notice || notice->id.empty())
    return {};
  const std::string handle(notice->id);
  if (Trimmed(notice->value).empty()) {
    if (link.contactRequests.erase(handle) == 0)
      return {};
  } else {
    link.contactRequests[handle] = std::string(notice->value);
  }
  return EventOf(skype_event::kContactRequest).Subject(handle).Value(notice->value);
}

// "USER <handle> ISAUTHORIZED TRUE|FALSE" answers the user's SET; Skype also pushes the same
// line unasked (after a contact of ours accepted), which is no answer of ours.
RuleResult ContactRequestAnswered(SkypeLink& link, std::string_view text) {
  const auto notice = ReadNotice(text, kUser, "ISAUTHORIZED");
  if (!notice)
    return {};
  std::deque<std::string>& awaited = link.authorizationsAwaited;
  const auto it = std::find(awaited.begin(), awaited.end(), notice->id);
  if (it == awaited.end())
    return {};
  awaited.erase(it);
  link.contactRequests.erase(std::string(notice->id));
  return EventOf(skype_event::kContactRequestAnswered)
      .Subject(notice->id)
      .Value(FirstWord(notice->value));
}

RuleResult ContactRequestRefused(SkypeLink& link, const CommandRefusal& refusal) {
  std::deque<std::string>& awaited = link.authorizationsAwaited;
  if (awaited.empty())
    return {};
  std::string handle;
  if (!refusal.command.empty()) {
    // Inside the send: "SET USER <handle> ISAUTHORIZED ...".
    constexpr std::string_view kSet = "SET USER ";
    if (!refusal.command.starts_with(kSet))
      return {};
    const std::string_view asked = WordAfter(refusal.command, kSet);
    if (refusal.command.substr(kSet.size() + asked.size()).rfind(" ISAUTHORIZED ", 0) != 0)
      return {};
    const auto it = std::find(awaited.begin(), awaited.end(), asked);
    if (it == awaited.end())
      return {};
    handle = std::move(*it);
    awaited.erase(it);
  } else {
    // Later: a refusal of a SET while no profile or viewer request waits is the oldest answer's.
    if (refusal.commandWord != "SET" && refusal.code != "26" && refusal.code != "18")
      return {};
    handle = std::move(awaited.front());
    awaited.pop_front();
  }
  return EventOf(skype_event::kContactRequestRefused).Subject(handle);
}

}  // namespace parlino::reply_rules
