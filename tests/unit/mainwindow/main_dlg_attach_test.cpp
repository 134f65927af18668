// Every attach and every way Skype lets go: the attach is spoken, and so is Skype's wait for its
// user; a refusal or "not available" from the attached Skype, and USERSTATUS LOGGEDOUT, detach
// as a logout does; an API_AVAILABLE broadcast is answered with a discover at once; a second
// Skype does not take over; after every attach every contact's presence is asked anew.
#include "main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

constexpr const char* kLoggedOut = "Skypeが終了したかユーザがログアウトしました。";

class MainDlgAttachTest : public MainDlgTest {
 protected:
  void AttachStatus(std::intptr_t status, WindowHandle window = kSkypeWindow) {
    std::intptr_t result = 0;
    ASSERT_TRUE(dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, window, status, result));
  }
};

TEST_F(MainDlgAttachTest, TheAttachAndTheWaitForPermissionAreSpoken) {
  ASSERT_TRUE(Start());
  AttachStatus(1);
  EXPECT_EQ(Spoken(), std::vector<std::string>{"Skypeの画面でParlinoの接続を許可してください"});
  AttachStatus(0);
  EXPECT_EQ(Spoken(), std::vector<std::string>{"Skypeに接続しました"});
  EXPECT_EQ(dlg.connected, 1);
}

TEST_F(MainDlgAttachTest, EveryWayOfLettingGoDetaches) {
  ASSERT_TRUE(Start());
  const std::vector<std::function<void()>> endings = {
      [&] { Skype("USERSTATUS LOGGEDOUT"); },
      [&] { AttachStatus(2); },
      [&] { AttachStatus(3); },
  };
  for (std::size_t i = 0; i < endings.size(); ++i) {
    SCOPED_TRACE(i);
    Attach();
    Skype("USERSTATUS ONLINE");
    Clear();
    endings[i]();
    EXPECT_EQ(dlg.connected, 0);
    EXPECT_EQ(dlg.Link()->skypeWindow, 0u);
    EXPECT_EQ(dlg.Link()->userStatus, "");
    EXPECT_TRUE(surface.TimerRunning(2)) << "Skype is looked for again";
    EXPECT_EQ(Spoken(), std::vector<std::string>{kLoggedOut});
    DeliverPosted();
  }
}

TEST_F(MainDlgAttachTest, ApiAvailableDiscoversAtOnceAndASecondSkypeDoesNotTakeOver) {
  ASSERT_TRUE(Start());
  fake.transport.discoverBroadcasts.clear();
  AttachStatus(0x8001, 0);
  EXPECT_EQ(fake.transport.discoverBroadcasts.size(), 1u);
  Attach();
  EXPECT_EQ(dlg.connected, 1);
  AttachStatus(0, 0x5151);
  EXPECT_EQ(dlg.connected, 1);
  EXPECT_EQ(dlg.Link()->skypeWindow, kSkypeWindow);
  fake.transport.sent.clear();
  AttachStatus(2, 0x5151);
  EXPECT_EQ(dlg.Link()->skypeWindow, kSkypeWindow);
  EXPECT_EQ(dlg.connected, 1) << "the second Skype's refusal is not the first's";
  EXPECT_TRUE(fake.transport.sent.empty());
}

TEST_F(MainDlgAttachTest, EveryAttachAsksEveryContactsPresenceAnew) {
  StartAttached();
  Skype("USERS bob, hanako");
  Skype({"USER bob ONLINESTATUS ONLINE", "USER hanako ONLINESTATUS AWAY"});
  dlg.OnTimer(10);
  EXPECT_FALSE(surface.TimerRunning(10)) << "every presence known";
  Skype("USERSTATUS LOGGEDOUT");
  DeliverPosted();
  Attach();  // another user, or Skype restarted
  EXPECT_EQ(dlg.Link()->friends.at("bob").onlineStatus, "UNKNOWN");
  EXPECT_TRUE(surface.TimerRunning(10));
  Skype("USERS bob, carol");
  fake.transport.sent.clear();
  dlg.OnTimer(10);
  EXPECT_EQ(fake.transport.Commands(),
            (std::vector<std::string>{"GET USER bob ONLINESTATUS", "GET USER carol ONLINESTATUS"}));
  EXPECT_TRUE(surface.TimerRunning(10)) << "bob's presence is still being asked";
  Skype({"USER bob ONLINESTATUS OFFLINE", "USER carol ONLINESTATUS ONLINE"});
  dlg.OnTimer(10);
  EXPECT_FALSE(surface.TimerRunning(10));
}

}  // namespace
}  // namespace parlino::testing
