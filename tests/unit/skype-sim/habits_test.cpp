// The simulator's default habits follow the recorded Skype: answers inside a later command's send
// or after, CHATMESSAGE, empty values without their blank, USERSTATUS LOGGEDOUT.
#include "sim_fixture.h"

namespace parlino::skypesim::testing {
namespace {

// Checks the simulator with a default SkypeHabits in place of the fixture's PlainHabits. Answers
// then wait in the simulator and come out of the next OnCommand or Tick, so what a Send returns
// belongs to an earlier command. The permission test sets its habits before the first discover,
// which starts the wait.
constexpr std::string_view kWorld = "me taro\ncontact alice ONLINE Alice\n";

class SkypeSimHabits : public SimFixture {
 protected:
  void SetUp() override { Start(kWorld, SkypeHabits{}); }
};

TEST_F(SkypeSimHabits, AnAnswerComesInsideTheNextSendOrFromTheTimer) {
  EXPECT_TRUE(Send("GET USERSTATUS").empty());
  // PING's send hands over the answer to GET USERSTATUS; PONG itself waits for the tick.
  EXPECT_EQ(Send("PING", 5), std::vector<std::string>{"USERSTATUS ONLINE"});
  EXPECT_EQ(Tick(10), std::vector<std::string>{"PONG"});
  EXPECT_TRUE(Tick(20).empty());
}

TEST_F(SkypeSimHabits, ChatMessagesEmptyValuesAndLogoutAreSpokenAsRecorded) {
  // A received message: its chat's activity, then the message itself (the first is announced).
  EXPECT_EQ(Control("chat-message alice こんにちは"), "");
  ASSERT_EQ(controlTexts_.size(), 2u);
  EXPECT_TRUE(controlTexts_[0].starts_with("CHAT ")) << controlTexts_[0];
  EXPECT_TRUE(controlTexts_[1].starts_with("CHATMESSAGE ")) << controlTexts_[1];
  EXPECT_TRUE(controlTexts_[1].ends_with(" STATUS RECEIVED")) << controlTexts_[1];
  Send("GET USER alice HOMEPAGE");
  // PlainHabits would leave a blank after HOMEPAGE.
  EXPECT_EQ(Tick(1), std::vector<std::string>{"USER alice HOMEPAGE"});
  Send("GET PROFILE PHONE_HOME");
  EXPECT_EQ(Tick(2), std::vector<std::string>{"PROFILE PHONE_HOME"});
  EXPECT_EQ(Control("send MESSAGE 5 STATUS READ"), "");
  EXPECT_EQ(controlTexts_, std::vector<std::string>{"MESSAGE 5 STATUS READ"}) << "sent as given";
  EXPECT_EQ(Control("logout"), "");
  EXPECT_EQ(controlTexts_, std::vector<std::string>{"USERSTATUS LOGGEDOUT"});
}

TEST(SkypeSimPermission, TheFirstAttachWaitsForTheUserToAllowIt) {
  SkypeHabits habits;
  habits.permissionAfterMs = 1500;
  Simulator sim(MustLoad(kWorld), kEpoch);
  sim.SetHabits(habits);
  SimActions first = sim.OnDiscover(0);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].status, 1);
  EXPECT_FALSE(sim.attached());
  EXPECT_TRUE(sim.Tick(1000).empty());
  // The wait counts from the discover: 0 + 1500. The tick itself signals the attach, without a new
  // discover.
  SimActions allowed = sim.Tick(1500);
  ASSERT_EQ(allowed.size(), 1u);
  EXPECT_EQ(allowed[0].kind, SimAction::Kind::SignalAttach);
  EXPECT_EQ(allowed[0].status, 0);
  EXPECT_TRUE(sim.attached());
  // Once allowed, a later discover gets status 0 at once instead of another 1 and a wait.
  EXPECT_EQ(sim.OnDiscover(2000)[0].status, 0) << "asked once";
}

}  // namespace
}  // namespace parlino::skypesim::testing
