// The main window's timer ticks.
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Names = std::vector<std::string>;

class TimersTest : public MainDlgTest {
 protected:
  void SetUp() override { StartAttached(); }

  void Running(const std::string& key, const std::string& groupKey) {
    CallEntry& entry = dlg.BookForTests().Open(key);
    entry.state = 1;
    entry.callId = "9" + key;
    entry.groupKey = groupKey;
  }
  int Seconds(const std::string& key) { return dlg.BookForTests().Open(key).elapsedSeconds; }
};

TEST_F(TimersTest, CallTimeCountsCallsAndOnlyTheFirstRunningConferencePerTick) {
  // In key order: a single call, conference C1 (a1, a2), conference C2 (b1, b2), a single call.
  Running("a0", "1");
  Running("a1", "C1");
  Running("a2", "C1");
  Running("b1", "C2");
  Running("b2", "C2");
  Running("zz", "2");
  dlg.BookForTests().Open("held").groupKey = "3";  // not in progress: never counted
  for (const char* group : {"C1", "C2"}) {
    CallGroup& conference = dlg.BookForTests().OpenGroup(group);
    conference.active = 1;
    conference.members[0] = std::string(group) == "C1" ? "a1" : "b1";
    conference.members[1] = std::string(group) == "C1" ? "a2" : "b2";
    conference.memberCount = 2;
  }
  dlg.currentPartner = "a2";

  dlg.OnTimer(1);
  dlg.OnTimer(1);
  EXPECT_EQ(Seconds("a0"), 2);
  EXPECT_EQ(dlg.Book().Group("C1").elapsedSeconds, 2);
  EXPECT_EQ(Seconds("a1"), 2);
  EXPECT_EQ(Seconds("a2"), 2);
  // The walk stopped at the first conference.
  EXPECT_EQ(dlg.Book().Group("C2").elapsedSeconds, 0);
  EXPECT_EQ(Seconds("b1"), 0);
  EXPECT_EQ(Seconds("zz"), 0);
  EXPECT_EQ(Seconds("held"), 0);
  EXPECT_EQ(surface.Text(1138), "00:00:02");

  dlg.BookForTests().OpenGroup("C1").active =
      0;  // the first conference ended: the second one counts now
  dlg.OnTimer(1);
  EXPECT_EQ(Seconds("a1"), 3);  // counted as a call of its own
  EXPECT_EQ(Seconds("b2"), 1);
  EXPECT_EQ(Seconds("zz"), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TimersTest, ConferenceRefreshAsksEveryUsedSlotThenTheCount) {
  Running("alice", "7");
  CallGroup& group = dlg.BookForTests().OpenGroup("7");
  group.memberCount = 3;
  dlg.currentPartner = "alice";
  dlg.OnTimer(3);
  EXPECT_EQ(
      Sent(),
      (Names{"GET CALL 9alice CONF_PARTICIPANT 0", "GET CALL 9alice CONF_PARTICIPANT 1",
             "GET CALL 9alice CONF_PARTICIPANT 2", "GET CALL 9alice CONF_PARTICIPANTS_COUNT"}));
  EXPECT_EQ(dlg.Link()->calls["9alice"].purpose, 0);  // the count is asked without a purpose
  group.memberCount = 11;                             // more than the slots: nothing is asked
  dlg.OnTimer(3);
  EXPECT_TRUE(Sent().empty());
  // The partner shown has no call (the running conference was answered in Skype's own window
  // and is not the one shown): nothing is asked about a call "0".
  group.memberCount = 3;
  dlg.currentPartner = "-";
  dlg.OnTimer(3);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TimersTest, ActiveCallPollAsksInPollingMode) {
  dlg.OnTimer(4);
  EXPECT_EQ(Sent(), Names{"SEARCH ACTIVECALLS"});
  EXPECT_EQ(dlg.Link()->activeCallsMode, 1001);
}

TEST_F(TimersTest, SkypeWindowIsClosedOnlyWhileItShows) {
  constexpr WindowHandle kSkypeMain = 0x5150;
  dlg.OnTimer(7);  // no Skype window at all
  fake.system.windowsByClass["tSkMainForm.UnicodeClass"] = kSkypeMain;
  dlg.OnTimer(7);  // hidden
  EXPECT_TRUE(fake.system.closedWindows.empty());
  EXPECT_TRUE(fake.system.forcedForeground.empty());
  fake.system.visibleWindows.insert(kSkypeMain);
  dlg.OnTimer(7);
  EXPECT_EQ(fake.system.closedWindows, std::vector<WindowHandle>{kSkypeMain});
  EXPECT_EQ(fake.system.forcedForeground, std::vector<WindowHandle>{kMainWindow});
}

TEST_F(TimersTest, RepaintHappensOnceTwoSecondsAfterStart) {
  EXPECT_EQ(surface.timers[8], 2000u);
  dlg.OnTimer(8);
  EXPECT_EQ(surface.repaints, 1);
  EXPECT_FALSE(surface.TimerRunning(8));
}

TEST_F(TimersTest, OnlinePollWaitsForTheFriendListAndStopsOnceEveryPresenceIsKnown) {
  SkypeLink& link = *dlg.Link();
  link.friendList = {"hanako", "jiro"};
  link.friends["hanako"].onlineStatus = "UNKNOWN";
  link.friends["jiro"].onlineStatus = "UNKNOWN";
  dlg.OnTimer(10);  // polling is not enabled yet: nothing, and the timer keeps running
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(surface.TimerRunning(10));

  link.friendPollEnabled = 1;
  Answer("GET USER hanako ONLINESTATUS", {"USER hanako ONLINESTATUS ONLINE"});
  dlg.OnTimer(10);
  EXPECT_EQ(Sent(), (Names{"GET USER hanako ONLINESTATUS", "GET USER jiro ONLINESTATUS"}));
  EXPECT_TRUE(surface.TimerRunning(10));  // jiro is still unknown
  EXPECT_EQ(link.friendStatusesKnown, 0);

  Answer("GET USER jiro ONLINESTATUS", {"USER jiro ONLINESTATUS OFFLINE"});
  dlg.OnTimer(10);
  EXPECT_FALSE(surface.TimerRunning(10));
  EXPECT_EQ(link.friendStatusesKnown, 1);

  dlg.OnTimer(11);  // the two-minute refresh goes on
  EXPECT_EQ(Sent(), (Names{"GET USER hanako ONLINESTATUS", "GET USER jiro ONLINESTATUS",
                           "GET USER hanako ONLINESTATUS", "GET USER jiro ONLINESTATUS"}));
  EXPECT_TRUE(surface.TimerRunning(11));
}

TEST_F(TimersTest, OnlinePollStopsAtOnceForAnEmptyContactList) {
  dlg.Link()->friendPollEnabled = 1;
  dlg.OnTimer(10);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(surface.TimerRunning(10));
  EXPECT_EQ(dlg.Link()->friendStatusesKnown, 1);
}

TEST_F(TimersTest, OnlineRefreshWaitsForTheFriendList) {
  dlg.Link()->friendList = {"hanako"};
  dlg.OnTimer(11);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TimersTest, ContactRemovedWhileThePollAsksChangesTheListSafely) {
  SkypeLink& link = *dlg.Link();
  link.friendPollEnabled = 1;
  link.friendList = {"a", "b", "c", "d"};
  // Skype's answer to the first question removes two contacts; the window handles it once the
  // loop has asked every contact of the list as it was.
  Answer("GET USER a ONLINESTATUS", {"USER b BUDDYSTATUS 1", "USER c BUDDYSTATUS 1"});
  dlg.OnTimer(11);
  EXPECT_EQ(Sent(), (Names{"GET USER a ONLINESTATUS", "GET USER b ONLINESTATUS",
                           "GET USER c ONLINESTATUS", "GET USER d ONLINESTATUS"}));
  EXPECT_EQ(link.friendList, (Names{"a", "d"}));
}

TEST_F(TimersTest, TicksAfterTheWindowIsGoneDoNothing) {
  dlg.Shutdown();
  Clear();
  for (int id : {1, 3, 4, 7, 8, 10, 11, 12, 20})
    dlg.OnTimer(id);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(surface.repaints, 0);
}

TEST_F(TimersTest, UnusedTimerIdsDoNothing) {
  const std::string fields = Fields();
  for (int id : {0, 5, 9, 13, 19, 52, 1000})
    dlg.OnTimer(id);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Fields(), fields);
}

}  // namespace
}  // namespace parlino::testing
