// The simulator's default habits follow the recorded Skype: answers inside a later command's send
// or after, CHATMESSAGE, empty values without their blank, USERSTATUS LOGGEDOUT.
#include "sim_fixture.h"

namespace parlino::skypesim::testing {
namespace {

constexpr std::string_view kWorld = "me taro\ncontact alice ONLINE Alice\n";

class SkypeSimHabits : public SimFixture {
 protected:
  void SetUp() override { Start(kWorld, SkypeHabits{}); }
};

TEST_F(SkypeSimHabits, AnAnswerComesInsideTheNextSendOrFromTheTimer) {
  EXPECT_TRUE(Send("GET USERSTATUS").empty());
  EXPECT_EQ(Send("PING", 5), std::vector<std::string>{"USERSTATUS ONLINE"});
  EXPECT_EQ(Tick(10), std::vector<std::string>{"PONG"});
  EXPECT_TRUE(Tick(20).empty());
}

TEST_F(SkypeSimHabits, ChatMessagesEmptyValuesAndLogoutAreSpokenAsRecorded) {
  EXPECT_EQ(Control("chat-message alice こんにちは"), "");
  ASSERT_EQ(controlTexts_.size(), 1u);
  EXPECT_TRUE(controlTexts_[0].starts_with("CHATMESSAGE ")) << controlTexts_[0];
  Send("GET USER alice HOMEPAGE");
  EXPECT_EQ(Tick(1), std::vector<std::string>{"USER alice HOMEPAGE"});
  Send("GET PROFILE PHONE_HOME");
  EXPECT_EQ(Tick(2), std::vector<std::string>{"PROFILE PHONE_HOME"});
  EXPECT_EQ(Control("send MESSAGE 5 STATUS READ"), "");
  EXPECT_EQ(controlTexts_, std::vector<std::string>{"MESSAGE 5 STATUS READ"}) << "sent as given";
  EXPECT_EQ(Control("logout"), "");
  EXPECT_EQ(controlTexts_, std::vector<std::string>{"USERSTATUS LOGGEDOUT"});
}

}  // namespace
}  // namespace parlino::skypesim::testing
