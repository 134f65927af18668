/*
 * Checks how scenario text becomes a world, settings and a timed script, and how faulty text is
 * reported. LoadScenario gathers errors in a list and keeps going, so the tests look at that list
 * before they rely on the world. ApplyOptions then lays command-line choices over a loaded
 * scenario. The last test reads the demo scenario from the source tree and holds its opening two
 * minutes to a fixed storyline, so editing the demo can break it.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "skype-sim/core/options.h"
#include "skype-sim/core/scenario.h"
#include "test_paths.h"

namespace parlino::skypesim {
namespace {

constexpr std::string_view kWorld = R"(# a small world
me taro 山田 太郎
status AWAY
profile SEX MALE
profile BIRTHDAY 19750307
contact alice ONLINE Alice  Smith
contact bob DND
user carol OFFLINE Carol White
prop carol EMAIL carol@example.com
prop bob LANGUAGE ja Japanese
on-call alice ring 1 answer 2.5 hangup 60s
on-add carol accept 5
on-chat bob reply 1500ms はい
video-default VIDEO_SEND_ENABLED
noise on
attach-status 1

at 3 incoming-call alice
at 0.5s chat-message bob こんにちは  世界
)";

TEST(SkypeSimScenario, BuildsTheWorldFromFacts) {
  ScenarioLoad load = LoadScenario(kWorld, "world.txt");
  // Stops here on any error, because the lookups below would otherwise run on a half-built world.
  ASSERT_TRUE(load.errors.empty()) << load.errors.front();
  const World& world = load.scenario.world;
  EXPECT_EQ(world.ownHandle(), "taro");
  EXPECT_EQ(world.own().fullName, "山田 太郎");
  EXPECT_EQ(world.own().sex, "MALE");
  EXPECT_EQ(world.ownStatus, "AWAY");
  // echo123 is always put in front without being written in the text, and carol is missing because
  // "user" does not make a contact.
  EXPECT_EQ((std::vector<std::string>{"echo123", "alice", "bob"}), world.contacts());
  // Runs of spaces inside a name are kept, not collapsed.
  EXPECT_EQ(world.FindUser("alice")->fullName, "Alice  Smith");
  EXPECT_EQ(world.FindUser("bob")->presence, "DND");
  EXPECT_EQ(world.FindUser("bob")->language, "ja Japanese");
  EXPECT_FALSE(world.IsContact(*world.FindUser("carol")));
  EXPECT_EQ(world.FindUser("carol")->email, "carol@example.com");
  // Times are stored in milliseconds: "1" becomes 1000, "2.5" 2500 and "60s" 60000. All steps
  // count from the start of the call, not from the step before, which is why "answer 5 hangup 4"
  // is refused as out of order in the table of faults.
  const CallBehaviour& alice = world.callBehaviours.at("alice");
  EXPECT_EQ(alice.ringMs, 1000);
  EXPECT_EQ(alice.outcome, CallBehaviour::Outcome::Answer);
  EXPECT_EQ(alice.outcomeMs, 2500);
  EXPECT_EQ(alice.hangupMs, 60000);
  EXPECT_EQ(world.acceptAfterMs.at("carol"), 5000);
  EXPECT_EQ(world.chatBehaviours.at("bob").replyMs, 1500);
  EXPECT_EQ(world.defaultVideoStatus, "VIDEO_SEND_ENABLED");
  EXPECT_TRUE(load.scenario.noise);
  EXPECT_EQ(load.scenario.attachStatus, 1);

  ASSERT_EQ(load.scenario.script.size(), 2u);
  // The script keeps the order of the file, not of time: the step at 3 seconds stays ahead of the
  // one at half a second. Code that reads it must not take the first entry for the earliest.
  EXPECT_EQ(load.scenario.script[0].atMs, 3000);
  EXPECT_EQ(load.scenario.script[0].action.kind, ActionKind::IncomingCall);
  EXPECT_EQ(load.scenario.script[1].atMs, 500);
  EXPECT_EQ(load.scenario.script[1].action.text, "こんにちは  世界");
}

TEST(SkypeSimScenario, ReportsEveryFaultyLineWithFileNameAndLineNumber) {
  // Each row breaks one rule only, since the loop expects exactly one error. There is no "me" line
  // in these texts, so the own user has the default name "me" and a contact of that name clashes
  // with it.
  struct Case {
    const char* line;
    const char* message;  // expected to appear in the error
  } cases[] = {
      {"frobnicate", "unknown keyword 'frobnicate'"},
      {"contact", "not a Skype name"},
      {"contact bad,name ONLINE", "not a Skype name"},
      {"contact dave SLEEPING", "'SLEEPING' is not a presence"},
      {"contact dave", "contact needs a presence"},
      {"contact me ONLINE", "is the own user"},
      {"status HAPPY", "not an own presence"},
      {"profile SHOE 42", "unknown profile property 'SHOE'"},
      {"profile SEX ROBOT", "SEX is MALE, FEMALE or UNKNOWN"},
      {"profile BIRTHDAY 1975-03-07", "BIRTHDAY is YYYYMMDD or 0"},
      {"prop ghost CITY Tokyo", "unknown user 'ghost'"},
      {"prop alice SHOE 42", "unknown user property 'SHOE'"},
      {"contacts 0", "a number from 1 to 100000"},
      {"contacts many", "a number from 1 to 100000"},
      {"on-call alice", "needs a Skype name and steps"},
      {"on-call alice ring", "needs a Skype name and steps"},
      {"on-call alice dance 3", "unknown call step 'dance'"},
      {"on-call alice ring soon", "'soon' is not a time"},
      {"on-call alice answer 2 refuse 3", "one outcome"},
      {"on-call alice ring 1 ring 2", "given twice"},
      {"on-call alice refuse 2 hangup 5", "need an answered call"},
      {"on-call alice answer 2 resume 5", "resume needs a hold"},
      {"on-call alice ring 5 answer 2", "time order"},
      {"on-call alice answer 5 hangup 4", "time order"},
      {"on-add alice accept", "on-add needs"},
      {"on-chat alice reply 2", "on-chat needs"},
      {"video-default COLOUR", "video-default needs a video status"},
      {"noise maybe", "noise is on or off"},
      {"attach-status x", "attach-status needs a number"},
      {"incoming-call alice", "an action needs a time"},
      {"at soon incoming-call alice", "usage: at <seconds> <action>"},
      {"at 3", "usage: at <seconds> <action>"},
      {"at 3 incoming-call ghost", "unknown user 'ghost'"},
      {"at 3 incoming-call alice later", "usage: incoming-call"},
      {"at 3 incoming-conference alice", "usage: incoming-conference"},
      {"at 3 presence alice SLEEPING", "'SLEEPING' is not a presence"},
      {"at 3 chat-message alice", "usage: chat-message"},
      {"at 3 video alice COLOUR", "usage: video"},
      {"at 3 logout now", "usage: logout"},
      {"at 3 dance", "unknown action 'dance'"},
  };
  for (const Case& c : cases) {
    // Puts the faulty line third, behind a valid contact and a blank line. Alice is therefore
    // known to the rows that use her, and the expected number 3 shows that blank lines are
    // counted.
    std::string text = "contact alice ONLINE\n\n" + std::string(c.line) + "\n";
    ScenarioLoad load = LoadScenario(text, "bad.txt");
    ASSERT_EQ(load.errors.size(), 1u) << c.line;
    // The error has to begin with file name and line number; the wording is then looked for
    // anywhere in it.
    EXPECT_EQ(load.errors[0].rfind("bad.txt:3: ", 0), 0u) << load.errors[0];
    EXPECT_NE(load.errors[0].find(c.message), std::string::npos) << load.errors[0];
  }
}

TEST(SkypeSimScenario, CollectsAllErrorsAndNamesUsersOnlyAfterTheirDefinition) {
  ScenarioLoad load = LoadScenario(
      "at 1 incoming-call alice\r\ncontact alice ONLINE\r\nbogus\r\nat 2 incoming-call alice\r\n",
      "order.txt");
  ASSERT_EQ(load.errors.size(), 2u);
  EXPECT_EQ(load.errors[0], "order.txt:1: unknown user 'alice' (define it on an earlier line)");
  EXPECT_EQ(load.errors[1], "order.txt:3: unknown keyword 'bogus'");
}

TEST(SkypeSimScenario, GeneratesBigWorlds) {
  ScenarioLoad load = LoadScenario("contacts 10000\nusers 20\n", "big.txt");
  ASSERT_TRUE(load.errors.empty());
  const World& world = load.scenario.world;
  EXPECT_EQ(world.contacts().size(), 10001u);  // echo123 and the generated ones
  EXPECT_EQ(world.contacts()[1], "user0001");
  // Numbers are padded to at least four digits, so 1 gives user0001 and 10000 needs five.
  EXPECT_EQ(world.contacts().back(), "user10000");
  const User* someone = world.FindUser("user0042");
  ASSERT_NE(someone, nullptr);
  // The generated details are not fixed here; a name must be present and the presence must be one
  // the simulator knows.
  EXPECT_FALSE(someone->fullName.empty());
  EXPECT_TRUE(IsUserPresence(someone->presence));
  // "users 20" makes people who can be looked up but are not on the contact list.
  EXPECT_NE(world.FindUser("person0020"), nullptr);
  EXPECT_FALSE(world.IsContact(*world.FindUser("person0020")));
}

TEST(SkypeSimScenario, CommandLineOverridesTheScenario) {
  ScenarioLoad load = LoadScenario("me taro\ncontact hanako ONLINE\nattach-status 2\n", "s.txt");
  SimOptions options;
  options.user = "jiro";
  options.attachStatus = 0;
  std::string error;
  ASSERT_TRUE(ApplyOptions(options, load.scenario, error)) << error;
  EXPECT_EQ(load.scenario.world.ownHandle(), "jiro");
  // The own user is renamed, not joined by a second one, so the old name is no longer known.
  EXPECT_EQ(load.scenario.world.FindUser("taro"), nullptr);
  EXPECT_EQ(load.scenario.attachStatus, 0);

  // Goes on with the scenario changed above. Hanako is already a contact and cannot be the own
  // user as well, so the call is refused and the error names her.
  options.user = "hanako";
  EXPECT_FALSE(ApplyOptions(options, load.scenario, error));
  EXPECT_NE(error.find("hanako"), std::string::npos);
}

TEST(SkypeSimScenario, TheShippedDemoLoads) {
  std::filesystem::path demo =
      std::filesystem::path(test_paths::SourceDir()) / "tools/skype-sim/scenarios/demo.txt";
  // Binary mode hands the loader the file's own line ends unchanged on every platform.
  std::ifstream file(demo, std::ios::binary);
  ASSERT_TRUE(file) << demo;
  std::stringstream text;
  text << file.rdbuf();
  ScenarioLoad load = LoadScenario(text.str(), "demo.txt");
  // Adds a failure per error without stopping, so one run lists everything wrong with the demo.
  for (const std::string& error : load.errors) {
    ADD_FAILURE() << error;
  }
  const World& world = load.scenario.world;
  EXPECT_GE(world.contacts().size(), 12u);
  EXPECT_NE(world.FindUser("echo123"), nullptr);
  // Within its first two minutes the demo lets a newcomer hear a call ringing in, the caller
  // holding and ending the call once it was answered, a chat message, and several contacts
  // coming online at one moment (one summary).
  constexpr std::int64_t kTwoMinutes = 120000;
  std::vector<ActionKind> callSteps;
  bool chatMessage = false;
  std::map<std::int64_t, int> comingOnline;
  for (const TimedAction& timed : load.scenario.script) {
    if (timed.atMs >= kTwoMinutes)
      continue;
    // Call steps are gathered in the order of the file and must equal the four expected ones
    // exactly. A second call in the first two minutes, or steps written out of order, would fail
    // the test.
    const ActionKind kind = timed.action.kind;
    if (kind == ActionKind::IncomingCall || kind == ActionKind::AnswerInSkype ||
        kind == ActionKind::Hold || kind == ActionKind::Hangup)
      callSteps.push_back(kind);
    chatMessage = chatMessage || kind == ActionKind::ChatMessage;
    // Counted by the exact millisecond: contacts coming online even slightly apart do not count as
    // one moment.
    if (kind == ActionKind::Presence && timed.action.word == "ONLINE")
      ++comingOnline[timed.atMs];
  }
  EXPECT_EQ(callSteps, (std::vector<ActionKind>{ActionKind::IncomingCall, ActionKind::AnswerInSkype,
                                                ActionKind::Hold, ActionKind::Hangup}));
  EXPECT_TRUE(chatMessage);
  int mostAtOnce = 0;
  for (const auto& [at, count] : comingOnline)
    mostAtOnce = std::max(mostAtOnce, count);
  // At least one moment must bring three or more contacts online together.
  EXPECT_GE(mostAtOnce, 3);
}

}  // namespace
}  // namespace parlino::skypesim
