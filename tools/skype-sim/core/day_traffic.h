#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A day of a user's traffic, compressed into a run of a chosen length: the world a busy user has
// (contacts, directory users, how the people called answer) and a seeded, time-ordered mix of what
// happens on Skype's side (control commands of the simulator) and what the user does in the
// program (steps for the driver that operates its windows).
namespace parlino::skypesim {

// How much a whole day holds. Contacts and chats are the world; the rest is traffic that
// ScaleDayMix shrinks for a shorter run.
struct DayMix {
  int contacts = 2000;
  int chats = 30;
  int presenceChanges = 100000;
  int calls = 1000;  // outgoing and incoming, every outcome
  int conferences = 50;
  int chatMessages = 5000;
  int searches = 100;
  int profileEdits = 20;
  int reconnects = 12;        // a logout, and a login a few seconds later
  int skypePauses = 24;       // Skype answers one command only after a few seconds
  int slowSpeechSpells = 12;  // the speech library answers slowly for a while
  int debugWindowSpells = 1;  // the debug window is shown for a part of the run
};

// The same mix with its traffic multiplied by fraction (at least one of each kind that the full
// mix has); the world stays as it is.
DayMix ScaleDayMix(const DayMix& full, double fraction);

enum class TrafficKind {
  Presence,
  OutgoingCall,
  IncomingCall,
  CallStep,  // what follows a call on Skype's side: answered, refused, held, resumed, ended
  OutgoingConference,
  IncomingConference,
  ChatMessage,
  Search,
  Profile,
  DebugWindow,
  Logout,
  Login,
  SkypePause,
  SlowSpeech,
};

// How a call of the mix ends.
enum class CallOutcome { None, Answered, Refused, Missed, Busy, HeldAndResumed };

struct TrafficStep {
  std::int64_t atMs = 0;  // from the start of the run
  bool userSide = false;  // false: a simulator control command; true: a step of the driver
  TrafficKind kind = TrafficKind::Presence;
  CallOutcome outcome = CallOutcome::None;  // calls only
  // Skype's side: the control command ("presence c0042 AWAY"). The user's side, one of
  //   call <handle>                   choose the contact in the partner picker and call
  //   conference <h1> <h2> <h3>       invite three contacts and start the conference
  //   search <text>                   search the user directory for text
  //   profile <city>                  open the own profile, set the city, press Set
  //   debug-window on|off             show or close the debug window
  //   speech-slow <ms>                the speech library waits this long per call (0: no wait)
  std::string line;
};

struct DayTraffic {
  std::string world;  // a scenario text: the own user, contacts, directory users, call rules
  std::vector<TrafficStep> steps;  // ordered by atMs
};

// The full name the world gives the contact with this handle (the driver finds rows by it).
std::string DayContactName(int index);  // index from 1
std::string DayContactHandle(int index);

// Plans the mix over durationMs; the same seed gives the same plan.
DayTraffic PlanDayTraffic(const DayMix& mix, std::int64_t durationMs, std::uint32_t seed);

}  // namespace parlino::skypesim
