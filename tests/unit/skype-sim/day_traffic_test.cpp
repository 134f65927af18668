/*
 * Plans whole days of simulated Skype traffic and checks the plans as data, without running a
 * simulator. PlanDayTraffic turns a mix, a run length and a seed into a world text and a list of
 * timed steps. The tests load that text with LoadScenario and hold the steps against it, because
 * callees, contacts and control lines must fit the world they are played in. Seeds are fixed, so a
 * failing count can be reproduced.
 */
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "skype-sim/core/day_traffic.h"
#include "skype-sim/core/scenario.h"

namespace parlino::skypesim {
namespace {

constexpr std::int64_t kTwentyMinutes = 20 * 60 * 1000;

// Returned by value and kept non-const by the callers: looking up a kind with no steps then
// inserts and yields 0 instead of failing.
std::map<TrafficKind, int> CountByKind(const DayTraffic& traffic) {
  std::map<TrafficKind, int> counts;
  for (const TrafficStep& step : traffic.steps)
    ++counts[step.kind];
  return counts;
}

// For a line without a space find gives npos, and substr then returns the whole line.
std::string FirstWord(const std::string& line) {
  return line.substr(0, line.find(' '));
}

// The full day: every count of the mix, every outcome of a call, every Skype step a control
// command the simulator takes for the world the plan describes, in time order within the run.
TEST(DayTraffic, TheFullDayPlaysTheWholeMixInOrder) {
  const DayMix mix;
  const DayTraffic traffic = PlanDayTraffic(mix, kTwentyMinutes, 7);
  std::map<TrafficKind, int> counts = CountByKind(traffic);
  EXPECT_EQ(counts[TrafficKind::Presence], 100000);
  EXPECT_EQ(counts[TrafficKind::OutgoingCall] + counts[TrafficKind::IncomingCall], 1000);
  EXPECT_EQ(counts[TrafficKind::OutgoingCall], 400);
  // Only the sum of the two conference kinds is fixed; how it splits varies with the seed, as long
  // as some are outgoing.
  EXPECT_EQ(counts[TrafficKind::OutgoingConference] + counts[TrafficKind::IncomingConference], 50);
  EXPECT_GT(counts[TrafficKind::OutgoingConference], 0);
  EXPECT_EQ(counts[TrafficKind::ChatMessage], 5000);
  EXPECT_EQ(counts[TrafficKind::Search], 100);
  EXPECT_EQ(counts[TrafficKind::Profile], 20);
  EXPECT_EQ(counts[TrafficKind::Logout], 12);
  EXPECT_EQ(counts[TrafficKind::Login], 12);
  EXPECT_EQ(counts[TrafficKind::SkypePause], 24);
  EXPECT_EQ(counts[TrafficKind::SlowSpeech], 24);  // each spell starts and ends
  EXPECT_EQ(counts[TrafficKind::DebugWindow], 2);

  const ScenarioLoad world = LoadScenario(traffic.world, "day.txt");
  // Later checks need a usable world, so this stops the test. The message, and with it front() on
  // the list, is evaluated only on failure.
  ASSERT_TRUE(world.errors.empty()) << world.errors.front();
  EXPECT_EQ(world.scenario.world.contacts().size(), 2000u);

  // Keyed by who acts and how the call ends: true is a call the user places, false one that comes
  // in.
  std::map<std::pair<bool, CallOutcome>, int> outcomes;
  std::set<std::string> chatPartners;
  std::set<std::string> userVerbs;
  std::int64_t last = 0;
  for (const TrafficStep& step : traffic.steps) {
    // Steps may share a time but never go back, and with last starting at 0 a negative time fails
    // as well.
    ASSERT_GE(step.atMs, last) << step.line;
    ASSERT_LT(step.atMs, kTwentyMinutes) << step.line;
    last = step.atMs;
    if (step.kind == TrafficKind::OutgoingCall || step.kind == TrafficKind::IncomingCall)
      ++outcomes[{step.userSide, step.outcome}];
    // "chat-message " is 13 characters long, so the search for a space starts at the name and
    // finds the one behind it. The key is the verb plus the partner, without the message text.
    if (step.kind == TrafficKind::ChatMessage)
      chatPartners.insert(step.line.substr(0, step.line.find(' ', 13)));
    // These steps are done by the user and are not simulator controls, so only their verbs are
    // collected. The remaining ones must pass ParseAction, which gets the world as well as the
    // line.
    if (step.userSide) {
      userVerbs.insert(FirstWord(step.line));
      continue;
    }
    std::string error;
    ASSERT_TRUE(ParseAction(step.line, world.scenario.world, error).has_value())
        << step.line << ": " << error;
  }
  EXPECT_EQ(chatPartners.size(), 30u);
  EXPECT_EQ(userVerbs, (std::set<std::string>{"call", "conference", "search", "profile",
                                              "debug-window", "speech-slow"}));
  // Incoming calls are shared out exactly: four outcomes of 150 make the 600 left after 400
  // outgoing ones. Outgoing calls spread over five outcomes, about 80 each on average, so only a
  // lower bound is checked. Busy stands apart below because incoming calls are not expected to
  // have it.
  for (CallOutcome outcome : {CallOutcome::Answered, CallOutcome::Refused, CallOutcome::Missed,
                              CallOutcome::HeldAndResumed}) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_GT((outcomes[{true, outcome}]), 40) << "outgoing " << static_cast<int>(outcome);
    EXPECT_EQ((outcomes[{false, outcome}]), 150) << "incoming " << static_cast<int>(outcome);
  }
  EXPECT_GT((outcomes[{true, CallOutcome::Busy}]), 40);
}

// The person called decides the outcome: the world's rule for each callee matches the outcome
// the plan counts it under.
TEST(DayTraffic, EachCalleeAnswersAsThePlanCountsIt) {
  const DayTraffic traffic = PlanDayTraffic(DayMix{}, kTwentyMinutes, 3);
  const ScenarioLoad world = LoadScenario(traffic.world, "day.txt");
  ASSERT_TRUE(world.errors.empty());
  // A held call is an answered one as far as the rule's outcome goes; the hold time checked below
  // tells the two apart.
  const std::map<CallOutcome, CallBehaviour::Outcome> expected = {
      {CallOutcome::Answered, CallBehaviour::Outcome::Answer},
      {CallOutcome::Refused, CallBehaviour::Outcome::Refuse},
      {CallOutcome::Missed, CallBehaviour::Outcome::Miss},
      {CallOutcome::Busy, CallBehaviour::Outcome::Busy},
      {CallOutcome::HeldAndResumed, CallBehaviour::Outcome::Answer}};
  for (const TrafficStep& step : traffic.steps) {
    if (step.kind != TrafficKind::OutgoingCall)
      continue;
    // The callee's name follows the five characters of "call ". A callee without a rule makes at()
    // throw, which fails the test.
    const CallBehaviour& rule = world.scenario.world.callBehaviours.at(step.line.substr(5));
    EXPECT_EQ(rule.outcome, expected.at(step.outcome)) << step.line;
    // A negative holdMs means no hold. The comparison works both ways: held calls need one and the
    // others must not have one.
    EXPECT_EQ(rule.holdMs >= 0, step.outcome == CallOutcome::HeldAndResumed) << step.line;
  }
}

TEST(DayTraffic, AShortRunPlaysTheSameMixScaledDown) {
  // Scaling thins out the events but leaves the size of the world alone: still 2000 contacts and
  // 30 chats.
  const DayMix mix = ScaleDayMix(DayMix{}, 0.1);
  EXPECT_EQ(mix.contacts, 2000);
  EXPECT_EQ(mix.chats, 30);
  // A tenth of the mix in a tenth of the time, two minutes instead of twenty, keeps the load per
  // second the same.
  const DayTraffic traffic = PlanDayTraffic(mix, 2 * 60 * 1000, 7);
  std::map<TrafficKind, int> counts = CountByKind(traffic);
  EXPECT_EQ(counts[TrafficKind::Presence], 10000);
  EXPECT_EQ(counts[TrafficKind::OutgoingCall] + counts[TrafficKind::IncomingCall], 100);
  EXPECT_EQ(counts[TrafficKind::OutgoingConference] + counts[TrafficKind::IncomingConference], 5);
  EXPECT_EQ(counts[TrafficKind::ChatMessage], 500);
  EXPECT_EQ(counts[TrafficKind::Search], 10);
  EXPECT_EQ(counts[TrafficKind::Profile], 2);
  // Kinds of which a day holds only a few are kept, at least once each.
  EXPECT_EQ(counts[TrafficKind::Logout], 1);
  EXPECT_EQ(counts[TrafficKind::DebugWindow], 2);
  EXPECT_EQ(counts[TrafficKind::SlowSpeech], 2);
  EXPECT_LT(traffic.steps.back().atMs, 2 * 60 * 1000);
}

TEST(DayTraffic, TheSeedDecidesThePlan) {
  const DayMix mix = ScaleDayMix(DayMix{}, 0.01);
  const DayTraffic a = PlanDayTraffic(mix, 60000, 11);
  const DayTraffic b = PlanDayTraffic(mix, 60000, 11);
  const DayTraffic c = PlanDayTraffic(mix, 60000, 12);
  // Reduces a plan to times and lines, the parts that get played, so plans can be compared with
  // one operator.
  auto lines = [](const DayTraffic& traffic) {
    std::vector<std::pair<std::int64_t, std::string>> all;
    for (const TrafficStep& step : traffic.steps)
      all.emplace_back(step.atMs, step.line);
    return all;
  };
  EXPECT_EQ(lines(a), lines(b));
  EXPECT_NE(lines(a), lines(c));
}

}  // namespace
}  // namespace parlino::skypesim
