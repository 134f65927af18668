#include "contacts/presence_poll.h"

#include <cstddef>
#include <string>

#include "platform/dialog_surface.h"
#include "skype/skype_link.h"

namespace parlino {

void AskEveryContactsPresence(SkypeLink& link) {
  // By index, each name copied before its send: contacts removed inside a send are not asked.
  for (std::size_t i = 0; i < link.friendList.size(); ++i) {
    const std::string name = link.friendList[i];
    link.RequestOnlineStatus(name);
  }
}

bool EveryContactsPresenceKnown(const SkypeLink& link) {
  for (const std::string& name : link.friendList) {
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
    if (link_.friendPollEnabled == 0)
      return true;
    AskEveryContactsPresence(link_);
    if (EveryContactsPresenceKnown(link_)) {
      surface.StopTimer(kUntilKnownTimer);
      link_.friendStatusesKnown = 1;
    }
    return true;
  }
  if (timerId == kRefreshTimer) {
    if (link_.friendPollEnabled != 0 && !link_.friendList.empty())
      AskEveryContactsPresence(link_);
    return true;
  }
  return false;
}

}  // namespace parlino
