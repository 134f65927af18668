// Skype writes the same answer in more than one shape: both spellings of a chat message, empty
// values with and without their blank, blanks or a command id in front, a logout as USERSTATUS.
#include "skype_link_fixture.h"

namespace parlino::testing {
namespace {

using namespace skype_event;

// Each test starts with the link attached, then feeds raw texts through Receive and checks both
// the event that comes back and the state the link is left in.
class ReplyShapesTest : public SkypeLinkTest {
 protected:
  ReplyShapesTest() { Attach(); }
};

TEST_F(ReplyShapesTest, AChatMessageIsReadUnderBothSpellings) {
  for (const std::string object : {"MESSAGE ", "CHATMESSAGE "}) {
    SCOPED_TRACE(object);
    EXPECT_EQ(Receive(object + "293 STATUS RECEIVED"), Ev(kMessageReceived, "", "293"));
    EXPECT_EQ(Receive(object + "293 FROM_HANDLE bob"), Ev(kMessageFrom, "", "293", "bob"));
    EXPECT_EQ(Receive(object + "293 BODY bar baz"), Ev(kMessageBody, "", "293", "bar baz"));
    EXPECT_EQ(Receive(object + "294 STATUS SENT"), Ev(kMessageSent, "", "294"));
    // The SENDING status yields no event, but it must still end the wait for the reply to this
    // send.
    link.SendChatMessage("#a;1", "hi");
    EXPECT_EQ(Receive(object + "295 STATUS SENDING"), Ev(0));
    EXPECT_TRUE(link.chatMessagesAwaitingReply.empty());
    link.SearchMissedMessages();
    // The plural is built from the same spelling: MESSAGE loses its blank and gains "S ", so the
    // text reads MESSAGES 296, 297, and CHATMESSAGES 296, 297 on the second pass.
    const std::string list = object.substr(0, object.size() - 1) + "S ";
    EXPECT_EQ(Receive(list + "296, 297"), Ev(kMissedMessages, "", "", "296, 297"));
  }
}

TEST_F(ReplyShapesTest, BlanksAndACommandIdInFrontAreNotPartOfTheText) {
  EXPECT_EQ(Receive("  USERSTATUS ONLINE"), Ev(kUserStatus, "", "", "ONLINE"));
  // Id 7 is sent first so that the answer has an open command to close; the ledger must then count
  // none.
  link.Send("#7 GET CURRENTUSERHANDLE");
  EXPECT_EQ(Receive("#7 CURRENTUSERHANDLE taro"), Ev(kCurrentUserHandle, "", "", "taro"));
  EXPECT_EQ(link.ledger.OpenCount(), 0u);
  EXPECT_EQ(Receive(" #8 CURRENTUSERHANDLE hanako"), Ev(kCurrentUserHandle, "", "", "hanako"))
      << "an id nobody sent";
}

TEST_F(ReplyShapesTest, AnEmptyListMayComeWithoutItsBlank) {
  // A friend is put in first so that the emptying by a bare USERS can be seen.
  link.friendList = {"bob"};
  link.SearchFriends();
  EXPECT_EQ(Receive("USERS"), Ev(kFriendList));
  EXPECT_TRUE(link.friendList.empty());
}

TEST_F(ReplyShapesTest, ProfileAnswersFillWithOrWithoutTheBlankOfAnEmptyValue) {
  link.RequestOwnProfile("PHONE_HOME");
  link.RequestOwnProfile("PHONE_OFFICE");
  EXPECT_EQ(Receive("PROFILE PHONE_HOME"), Ev(kOwnProfileValue, "", "", "PHONE_HOME"));
  EXPECT_EQ(Receive("PROFILE PHONE_OFFICE "), Ev(kOwnProfileValue, "", "", "PHONE_OFFICE"));
  // Both shapes of an empty value store the same placeholder text rather than an empty string.
  EXPECT_EQ(link.ownProfile.phoneHome, "設定なし");
  EXPECT_EQ(link.ownProfile.phoneOffice, "設定なし");
  link.RequestUserProperty("bob", "ABOUT");
  EXPECT_EQ(Receive("USER bob ABOUT"), Ev(kUserPropertyValue, "", "", "ABOUT"));
  EXPECT_EQ(link.viewedProfile.about, "設定なし");
}

TEST_F(ReplyShapesTest, UserStatusLoggedOutDetachesAsConnStatusDoes) {
  // Set beforehand to show that the detach leaves this field alone.
  link.userStatus = "ONLINE";
  EXPECT_EQ(Receive("USERSTATUS LOGGEDOUT"), Ev(0));
  EXPECT_EQ(link.skypeWindow, 0u);
  EXPECT_EQ(link.userStatus, "ONLINE") << "the main window empties it";
  ASSERT_FALSE(transport.notices.empty());
  EXPECT_EQ(transport.notices.back().message, SkypeLink::kLoggedOutMessage);
}

}  // namespace
}  // namespace parlino::testing
