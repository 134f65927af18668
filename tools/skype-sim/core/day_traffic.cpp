/*
 * Turns the counts of a mix into a scenario text and a time-ordered list of steps. PlanDayTraffic
 * has the Plan functions push steps into one Planner in the order they are computed, and Take
 * sorts them at the end, while World writes the people those steps refer to. The two halves are
 * tied together by the contact blocks and by the order of the outcome and rule tables, so a change
 * to one needs the matching change in the other. All chance comes from the Planner's single
 * generator, so an added or moved draw changes the plan from there on.
 */
#include "skype-sim/core/day_traffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>

namespace parlino::skypesim {
namespace {

// Blocks of contacts by role, so that a call never meets another call with the same person and
// each person called has a rule for the outcome the plan wants.
constexpr int kOutgoingFirst = 1;  // 100 contacts, the outcome by index % 5
// A multiple of the five rules, so each outcome gets 20 contacts.
constexpr int kOutgoingCount = 100;
constexpr int kInviteeFirst = 101;  // called in the user's conferences
// A multiple of three, so the groups of three invitees do not overlap until the block wraps after
// 20 conferences.
constexpr int kInviteeCount = 60;
constexpr int kCallerFirst = 201;  // call in
constexpr int kCallerCount = 400;
constexpr int kHostFirst = 601;  // host a conference that rings in, with two others
// Also a multiple of three: each host is followed by its two guests, and the last host, 748, still
// has 749 and 750 inside the block.
constexpr int kHostCount = 150;
// With the default 30 chats the partners are 1001 to 1030, so the world needs at least 1030
// contacts for these names to exist.
constexpr int kChatFirst = 1001;  // chat partners
constexpr int kDirectoryUsers = 500;

// Must keep the order of kRules in World, because both are picked by index % 5. Contact 3, at
// index 2, has the rule "miss 4" and is planned as Missed.
constexpr std::array<CallOutcome, 5> kOutgoingOutcomes = {
    CallOutcome::Answered, CallOutcome::Refused, CallOutcome::Missed, CallOutcome::Busy,
    CallOutcome::HeldAndResumed};
constexpr std::array<CallOutcome, 4> kIncomingOutcomes = {
    CallOutcome::Answered, CallOutcome::Refused, CallOutcome::Missed, CallOutcome::HeldAndResumed};
// World starts contacts with the first three in turn, so contact 1 begins AWAY and contact 3
// ONLINE. Presence changes draw from all six.
constexpr std::array<const char*, 6> kPresences = {"ONLINE", "AWAY",    "NA",
                                                   "DND",    "OFFLINE", "SKYPEME"};

// Kept free at the end of the run for the follow-up steps of a call; the latest of them comes 6000
// ms after the start.
constexpr std::int64_t kCallTailMs = 8000;  // the longest a call of the plan lasts
constexpr std::int64_t kLoginAfterMs = 4000;
constexpr std::int64_t kSlowSpeechMs = 200;
constexpr std::int64_t kSlowSpeechSpellMs = 10000;

// Collects the steps of one plan and owns the generator they are drawn from.
class Planner {
 public:
  Planner(std::int64_t durationMs, std::uint32_t seed) : durationMs_(durationMs), random_(seed) {}

  // Returns a number from 0 to below - 1, or 0 without a draw when below is not positive. The C++
  // standard fixes the output of mt19937 but not that of its distributions, so the plain remainder
  // gives the same plan with any standard library.
  std::int64_t Pick(std::int64_t below) {
    return below <= 0 ? 0
                      : static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(below));
  }
  // A time in [0, duration - tail).
  std::int64_t Time(std::int64_t tailMs = 0) {
    // A run no longer than the tail starts everything at 0: with 5000 ms and a tail of 8000,
    // Pick(1) can return nothing else.
    return Pick(std::max<std::int64_t>(1, durationMs_ - tailMs));
  }

  void Skype(std::int64_t atMs, TrafficKind kind, std::string line,
             CallOutcome outcome = CallOutcome::None) {
    steps_.push_back({atMs, false, kind, outcome, std::move(line)});
  }
  void User(std::int64_t atMs, TrafficKind kind, std::string line,
            CallOutcome outcome = CallOutcome::None) {
    steps_.push_back({atMs, true, kind, outcome, std::move(line)});
  }

  std::int64_t duration() const { return durationMs_; }
  // The stable sort leaves steps with the same time in the order they were pushed. The list is
  // moved out, so this is the last call on a Planner.
  std::vector<TrafficStep> Take() {
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const TrafficStep& a, const TrafficStep& b) { return a.atMs < b.atMs; });
    return std::move(steps_);
  }

 private:
  std::int64_t durationMs_;
  std::mt19937 random_;
  std::vector<TrafficStep> steps_;
};

// Pads to four digits, 42 becoming "0042"; longer numbers keep all their digits, and the buffer
// has room for any int.
std::string Padded(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", number);
  return text;
}

// The contact lines must come before the on-call lines, since the scenario parser accepts only
// names it already knows.
std::string World(const DayMix& mix) {
  std::string world = "me taro.yamada 山田 太郎\nstatus ONLINE\nremove-contact echo123\n";
  for (int i = 1; i <= mix.contacts; ++i) {
    world +=
        "contact " + DayContactHandle(i) + " " + kPresences[i % 3] + " " + DayContactName(i) + "\n";
  }
  world += "users " + std::to_string(kDirectoryUsers) + "\n";
  // The user's callees: ring at once and end within a few seconds, each by its own rule.
  static constexpr std::array<const char*, 5> kRules = {
      "ring 0.5 answer 1 hangup 4", "ring 0.5 refuse 2", "ring 0.5 miss 4", "ring 0.5 busy 1.5",
      "ring 0.5 answer 1 hold 2 resume 3 hangup 5"};
  for (int i = 0; i < kOutgoingCount; ++i) {
    world += "on-call " + DayContactHandle(kOutgoingFirst + i) + " " +
             kRules[static_cast<std::size_t>(i) % kRules.size()] + "\n";
  }
  for (int i = 0; i < kInviteeCount; ++i) {
    world += "on-call " + DayContactHandle(kInviteeFirst + i) + " ring 0.5 answer 1 hangup 6\n";
  }
  return world;
}

// Plans the call and the steps on Skype's side that bring about the outcome. All times are offsets
// from one start, the longest being the hangup 5000 ms after it.
void PlanIncomingCall(Planner& plan, int caller, CallOutcome outcome) {
  const std::string who = DayContactHandle(caller);
  const std::int64_t at = plan.Time(kCallTailMs);
  // A caller who is not answered gives up after 2 s; the Skype user answers or refuses at 1 s.
  plan.Skype(at, TrafficKind::IncomingCall, "incoming-call " + who + " 2s", outcome);
  switch (outcome) {
    case CallOutcome::Answered:
      plan.Skype(at + 1000, TrafficKind::CallStep, "answer-in-skype " + who);
      plan.Skype(at + 4000, TrafficKind::CallStep, "hangup " + who);
      break;
    case CallOutcome::Refused:
      plan.Skype(at + 1000, TrafficKind::CallStep, "refuse-in-skype " + who);
      break;
    case CallOutcome::HeldAndResumed:
      plan.Skype(at + 1000, TrafficKind::CallStep, "answer-in-skype " + who);
      plan.Skype(at + 2000, TrafficKind::CallStep, "hold " + who);
      plan.Skype(at + 3500, TrafficKind::CallStep, "resume " + who);
      plan.Skype(at + 5000, TrafficKind::CallStep, "hangup " + who);
      break;
    default:  // missed: nobody answers
      break;
  }
}

// Of 1000 calls 400 go out and 600 come in.
void PlanCalls(Planner& plan, const DayMix& mix) {
  // Two calls in five are the user's, the others ring in.
  const int outgoing = mix.calls * 2 / 5;
  for (int i = 0; i < outgoing; ++i) {
    // The callee is drawn first and the outcome read from its place in the block, because the rule
    // in the world decides how the call really ends.
    const int callee = kOutgoingFirst + static_cast<int>(plan.Pick(kOutgoingCount));
    plan.User(plan.Time(kCallTailMs), TrafficKind::OutgoingCall, "call " + DayContactHandle(callee),
              kOutgoingOutcomes[static_cast<std::size_t>(callee - kOutgoingFirst) %
                                kOutgoingOutcomes.size()]);
  }
  // Callers take turns, so a caller returns only after 400 other calls. As 400 is a multiple of
  // the four outcomes, a caller has the same outcome each time.
  for (int i = 0; i < mix.calls - outgoing; ++i) {
    PlanIncomingCall(plan, kCallerFirst + i % kCallerCount,
                     kIncomingOutcomes[static_cast<std::size_t>(i) % kIncomingOutcomes.size()]);
  }
}

// An odd number gives the extra conference to the user, so a mix with just one still plans an
// outgoing one.
void PlanConferences(Planner& plan, const DayMix& mix) {
  const int outgoing = (mix.conferences + 1) / 2;
  for (int i = 0; i < outgoing; ++i) {
    std::string line = "conference";
    for (int k = 0; k < 3; ++k) {
      line += " " + DayContactHandle(kInviteeFirst + (i * 3 + k) % kInviteeCount);
    }
    plan.User(plan.Time(kCallTailMs), TrafficKind::OutgoingConference, line);
  }
  for (int i = 0; i < mix.conferences - outgoing; ++i) {
    const int host = kHostFirst + (i * 3) % kHostCount;
    const std::string who = DayContactHandle(host);
    const std::int64_t at = plan.Time(kCallTailMs);
    plan.Skype(at, TrafficKind::IncomingConference,
               "incoming-conference " + who + " " + DayContactHandle(host + 1) + " " +
                   DayContactHandle(host + 2));
    plan.Skype(at + 1000, TrafficKind::CallStep, "answer-in-skype " + who);
    plan.Skype(at + 6000, TrafficKind::CallStep, "hangup " + who);
  }
}

void PlanSpells(Planner& plan, const DayMix& mix) {
  // Spread over the run with some jitter, so that every quarter meets them.
  auto spread = [&](int count, int k, std::int64_t tailMs) {
    // Each spell gets its own slot. With 3600000 ms, 12 reconnects and a tail of 5000 the slot is
    // 299583 ms, so the third one starts between 599166 and 898748. The tail leaves time for the
    // login that follows.
    const std::int64_t slot = (plan.duration() - tailMs) / std::max(1, count);
    return slot * k + plan.Pick(std::max<std::int64_t>(1, slot));
  };
  for (int k = 0; k < mix.reconnects; ++k) {
    const std::int64_t at = spread(mix.reconnects, k, kLoginAfterMs + 1000);
    plan.Skype(at, TrafficKind::Logout, "logout");
    plan.Skype(at + kLoginAfterMs, TrafficKind::Login, "login");
  }
  for (int k = 0; k < mix.skypePauses; ++k) {
    // Pick(2001) gives 0 to 2000, so a pause lasts from 2000 to 4000 ms.
    plan.Skype(spread(mix.skypePauses, k, 0), TrafficKind::SkypePause,
               "hang " + std::to_string(2000 + plan.Pick(2001)) + "ms");
  }
  for (int k = 0; k < mix.slowSpeechSpells; ++k) {
    const std::int64_t at = spread(mix.slowSpeechSpells, k, kSlowSpeechSpellMs + 1000);
    plan.User(at, TrafficKind::SlowSpeech, "speech-slow " + std::to_string(kSlowSpeechMs));
    plan.User(at + kSlowSpeechSpellMs, TrafficKind::SlowSpeech, "speech-slow 0");
  }
  for (int k = 0; k < mix.debugWindowSpells; ++k) {
    // Shown from a third to two thirds of each spell's share of the run.
    const std::int64_t share = plan.duration() / std::max(1, mix.debugWindowSpells);
    plan.User(share * k + share / 3, TrafficKind::DebugWindow, "debug-window on");
    plan.User(share * k + share * 2 / 3, TrafficKind::DebugWindow, "debug-window off");
  }
}

}  // namespace

std::string DayContactHandle(int index) {
  return "c" + Padded(index);
}

std::string DayContactName(int index) {
  return "連絡先 " + Padded(index);
}

DayMix ScaleDayMix(const DayMix& full, double fraction) {
  // With a fraction of 0.01, 1000 calls become 10, while 24 pauses round to 0 and are raised to 1.
  // A count of 0 stays 0, so a kind that was switched off stays off.
  auto scale = [fraction](int count) {
    return count == 0 ? 0 : std::max(1, static_cast<int>(std::lround(count * fraction)));
  };
  DayMix mix = full;
  mix.presenceChanges = scale(full.presenceChanges);
  mix.calls = scale(full.calls);
  mix.conferences = scale(full.conferences);
  mix.chatMessages = scale(full.chatMessages);
  mix.searches = scale(full.searches);
  mix.profileEdits = scale(full.profileEdits);
  mix.reconnects = scale(full.reconnects);
  mix.skypePauses = scale(full.skypePauses);
  mix.slowSpeechSpells = scale(full.slowSpeechSpells);
  mix.debugWindowSpells = scale(full.debugWindowSpells);
  return mix;
}

// The blocks below draw from the generator in this order, which is therefore part of what a seed
// means.
DayTraffic PlanDayTraffic(const DayMix& mix, std::int64_t durationMs, std::uint32_t seed) {
  Planner plan(durationMs, seed);
  for (int i = 0; i < mix.presenceChanges; ++i) {
    const int contact = 1 + static_cast<int>(plan.Pick(mix.contacts));
    plan.Skype(plan.Time(), TrafficKind::Presence,
               "presence " + DayContactHandle(contact) + " " +
                   kPresences[static_cast<std::size_t>(plan.Pick(kPresences.size()))]);
  }
  PlanCalls(plan, mix);
  PlanConferences(plan, mix);
  for (int i = 0; i < mix.chatMessages; ++i) {
    const int partner = kChatFirst + static_cast<int>(plan.Pick(mix.chats));
    plan.Skype(
        plan.Time(), TrafficKind::ChatMessage,
        "chat-message " + DayContactHandle(partner) + " メッセージ " + std::to_string(i + 1));
  }
  for (int i = 0; i < mix.searches; ++i) {
    plan.User(plan.Time(), TrafficKind::Search,
              "search person0" + std::to_string(10 + plan.Pick(40)));
  }
  for (int i = 0; i < mix.profileEdits; ++i) {
    // The running number makes each edit set a city different from the one before.
    plan.User(plan.Time(), TrafficKind::Profile, "profile 市" + std::to_string(i + 1));
  }
  PlanSpells(plan, mix);
  return {World(mix), plan.Take()};
}

}  // namespace parlino::skypesim
