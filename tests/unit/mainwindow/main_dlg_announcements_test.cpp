// The announcements the main window adds to the read-out of call states: a call ringing in
// (again while it rings), a call connected, contacts coming online and going offline.
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr int kSpeechPumpTimer = 13;
constexpr int kRingingTimer = 14;

class AnnouncementsTest : public MainDlgTest {
 protected:
  void SetUp() override {
    StartAttached();
    SkypeLink& link = *dlg.Link();
    link.friendList = {"hanako", "jiro", "alice"};
    link.friends["hanako"] = Contact("佐藤 花子", "");
    link.friends["jiro"] = Contact("木村 次郎", "");
    link.friends["alice"] = Contact("Alice Liddell", "");
  }

  void PresenceOn() {
    SpeechChoices choices = SpeechChoices::Defaults();
    choices.spoken[static_cast<std::size_t>(AnnouncementKind::PresenceOnline)] = true;
    choices.spoken[static_cast<std::size_t>(AnnouncementKind::PresenceOffline)] = true;
    dlg.Announcements().SetChoices(choices);
  }

  // Lets ms pass on the clock, with the pump timer's ticks while it runs.
  void Pass(std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms; t += 100) {
      fake.system.tickCount += 100;
      if (surface.TimerRunning(kSpeechPumpTimer))
        dlg.OnTimer(kSpeechPumpTimer);
    }
  }
};

TEST_F(AnnouncementsTest, ACallRingingInIsAnnouncedUntilItIsAnsweredAndThenItsConnection) {
  struct Case {
    int viewMode;
    std::string name;
  };
  for (const Case& c : {Case{1, "Alice Liddell"}, Case{0, "alice"}}) {
    SCOPED_TRACE(c.viewMode);
    dlg.Settings()->ViewMode = c.viewMode;
    const std::string call = std::to_string(201 + c.viewMode);
    AliceRingsIn(call);
    EXPECT_EQ(Spoken(), Texts{c.name + "さんから着信です"});
    ASSERT_TRUE(surface.TimerRunning(kRingingTimer));
    dlg.OnTimer(kRingingTimer);
    dlg.OnTimer(kRingingTimer);
    EXPECT_EQ(Spoken(), (Texts{c.name + "さんから着信です", c.name + "さんから着信です"}));

    Skype("CALL " + call + " STATUS INPROGRESS");
    EXPECT_EQ(Spoken(), Texts{c.name + "さんと通話中です"});
    EXPECT_FALSE(surface.TimerRunning(kRingingTimer));
    Skype("CALL " + call + " STATUS FINISHED");
    Spoken();
  }
}

TEST_F(AnnouncementsTest, ACallThatStopsRingingIsNotAnnouncedAgain) {
  AliceRingsIn();
  Spoken();
  Skype("CALL 201 STATUS MISSED");
  dlg.OnTimer(kRingingTimer);
  EXPECT_TRUE(Spoken().empty());
  EXPECT_FALSE(surface.TimerRunning(kRingingTimer));
}

TEST_F(AnnouncementsTest, ContactsComingOnlineAndGoingOfflineAfterTheListWasFilled) {
  PresenceOn();
  // The first presence of each contact fills the list: nothing is said.
  Skype({"USER hanako ONLINESTATUS OFFLINE", "USER jiro ONLINESTATUS ONLINE",
         "USER alice ONLINESTATUS AWAY"});
  EXPECT_FALSE(dlg.Announcements().HasPending());
  EXPECT_FALSE(surface.TimerRunning(kSpeechPumpTimer));

  Skype({"USER hanako ONLINESTATUS ONLINE", "USER jiro ONLINESTATUS OFFLINE",
         "USER alice ONLINESTATUS DND"});  // away to busy is no coming online
  ASSERT_TRUE(surface.TimerRunning(kSpeechPumpTimer));
  Pass(20000);
  EXPECT_EQ(Spoken(), (Texts{"佐藤 花子さんがオンラインになりました",
                             "木村 次郎さんがオフラインになりました"}));
  EXPECT_FALSE(surface.TimerRunning(kSpeechPumpTimer));  // runs only while something waits

  // Logged out and back: the list is filled anew, unannounced.
  dlg.SetSkypeConnected(0, 0);
  dlg.SetSkypeConnected(1, 0);
  Skype("USER hanako ONLINESTATUS OFFLINE");
  Pass(20000);
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(AnnouncementsTest, PresenceIsSilentByDefault) {
  Skype({"USER hanako ONLINESTATUS OFFLINE", "USER hanako ONLINESTATUS ONLINE"});
  Pass(20000);
  EXPECT_TRUE(Spoken().empty());
}

}  // namespace
}  // namespace parlino::testing
