#pragma once

#include <string>
#include <vector>

namespace parlino {

class DialogSurface;
class SkypeLink;

// Asks Skype for every contact's presence ("GET USER %s ONLINESTATUS"), in list order. A reply
// handled inside a send may change the list; the walk goes on over the list as it is then.
void AskEveryContactsPresence(SkypeLink& link);
// The same for the contacts in names (walked the same way).
void AskPresenceOf(SkypeLink& link, const std::vector<std::string>& names);

// Whether no contact's stored presence is "UNKNOWN" (also when there are none).
bool EveryContactsPresenceKnown(const SkypeLink& link);
// The same for the contacts in names.
bool PresenceKnownOf(const SkypeLink& link, const std::vector<std::string>& names);

// The presence poll of a window that lists contacts, on two timers of that window: every 2 s
// until every presence is known (then the link's friendStatusesKnown is set and the timer
// stops), and every 2 minutes while the window is open. Both ask only while the link's
// friendPollEnabled is set. The contacts are the link's friendList, or the names the window
// lists.
class ContactPresencePoll {
 public:
  static constexpr int kUntilKnownTimer = 10;
  static constexpr int kRefreshTimer = 11;
  static constexpr unsigned kUntilKnownMs = 2000;
  static constexpr unsigned kRefreshMs = 120000;

  ContactPresencePoll(SkypeLink& link, const std::vector<std::string>& names)
      : link_(link), names_(names) {}

  void Start(DialogSurface& surface);
  // Runs the tick of one of the two timers; false for any other timer id.
  bool OnTimer(DialogSurface& surface, int timerId);

 private:
  SkypeLink& link_;
  const std::vector<std::string>& names_;
};

}  // namespace parlino
