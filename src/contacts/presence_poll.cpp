/*
 * Sends a presence request for each name in a list and checks the stored answers, driven by two
 * window timers. The fast timer asks and checks in the same tick and stops itself once no stored
 * presence is UNKNOWN; the slow one only asks again.
 */
#include "contacts/presence_poll.h"

#include <cstddef>
#include <string>

#include "platform/dialog_surface.h"
#include "skype/skype_link.h"

namespace parlino {

void AskEveryContactsPresence(SkypeLink& link) {
  AskPresenceOf(link, link.friendList);
}

void AskPresenceOf(SkypeLink& link, const std::vector<std::string>& names) {
  // By index, each name copied before its send: contacts removed inside a send are not asked.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = names[i];
    link.RequestOnlineStatus(name);
  }
}

bool EveryContactsPresenceKnown(const SkypeLink& link) {
  return PresenceKnownOf(link, link.friendList);
}

bool PresenceKnownOf(const SkypeLink& link, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // A name the link has no entry for counts as known, so it cannot keep the fast timer running.
    const auto contact = link.friends.find(name);
    if (contact != link.friends.end() && contact->second.onlineStatus == "UNKNOWN")
      return false;
  }
  return true;
}

void ContactPresencePoll::Start(DialogSurface& surface) {
  surface.StartTimer(kUntilKnownTimer, kUntilKnownMs);
  surface.StartTimer(kRefreshTimer, kRefreshMs);
}

bool ContactPresencePoll::OnTimer(DialogSurface& surface, int timerId) {
  if (timerId == kUntilKnownTimer) {
    // While polling is off the tick is still claimed and the timer runs on, so asking resumes once
    // the flag is set.
    if (link_.friendPollEnabled == 0)
      return true;
    AskPresenceOf(link_, names_);
    if (PresenceKnownOf(link_, names_)) {
      surface.StopTimer(kUntilKnownTimer);
      link_.friendStatusesKnown = 1;
    }
    return true;
  }
  if (timerId == kRefreshTimer) {
    if (link_.friendPollEnabled != 0 && !names_.empty())
      AskPresenceOf(link_, names_);
    return true;
  }
  return false;
}

}  // namespace parlino
