// The link's call records over a long run: ended calls are remembered only up to a bound, live
// ones always.
#include "skype/reply_rules.h"
#include "skype_link_fixture.h"

namespace parlino::testing {
namespace {

using namespace skype_event;

class EndedCallsTest : public SkypeLinkTest {
 protected:
  EndedCallsTest() { Attach(); }

  // One call of each kind the day brings, with the given ids: one placed and hung up, one that
  // rang here, was identified and given up by its caller, one refused by its partner.
  void PlayCalls(int firstId, int count) {
    for (int n = firstId; n < firstId + count; n += 3) {
      const std::string placed = std::to_string(n);
      link.PlaceCall("bob");
      RoutedWithPartner(placed, "bob");
      Receive("CALL " + placed + " STATUS INPROGRESS");
      Receive("CALL " + placed + " STATUS FINISHED");

      const std::string ringing = std::to_string(n + 1);
      Receive("CALL " + ringing + " STATUS RINGING");
      link.RequestCallType(ringing, purpose::kIncomingType);
      Receive("CALL " + ringing + " TYPE INCOMING_P2P");
      link.RequestPartnerHandle(ringing, purpose::kIncomingPartner);
      Receive("CALL " + ringing + " PARTNER_HANDLE carol");
      Receive("CALL " + ringing + " STATUS MISSED");

      const std::string refused = std::to_string(n + 2);
      link.PlaceCall("dave");
      RoutedWithPartner(refused, "dave");
      Receive("CALL " + refused + " STATUS REFUSED");
    }
  }
};

TEST_F(EndedCallsTest, AThousandCallsLeaveOnlyTheLastEndedOnesAndEveryLiveOne) {
  // Live through the whole run: a call held by the user and a call ringing here.
  link.PlaceCall("alice");
  RoutedWithPartner("5", "alice");
  Receive("CALL 5 STATUS INPROGRESS");
  link.HoldCall("5");
  ASSERT_EQ(Receive("CALL 5 STATUS ONHOLD").code, kCallHeldByUs);
  Receive("CALL 6 STATUS RINGING");
  link.RequestCallType("6", purpose::kIncomingType);
  ASSERT_EQ(Receive("CALL 6 TYPE INCOMING_P2P").code, kIncomingCallType);

  PlayCalls(100, 1200);

  EXPECT_EQ(link.calls.size(), SkypeLink::kEndedCallsKept + 2);
  EXPECT_LE(link.incomingCalls.size(), SkypeLink::kEndedCallsKept + 1);
  EXPECT_EQ(link.calls["5"].status, call_status::kHeldByUs);
  EXPECT_EQ(link.calls["6"].status, call_status::kRingingIn);
  EXPECT_EQ(link.incomingCalls["6"].active, 1);
  // The oldest ended calls are the ones forgotten, the newest are still known.
  EXPECT_FALSE(link.calls.contains("100"));
  EXPECT_FALSE(link.incomingCalls.contains("101"));
  EXPECT_EQ(link.calls["1299"].status, call_status::kRefused);
  EXPECT_EQ(link.incomingCalls["1298"].text1, "carol");

  // The held call resumes and ends like any other.
  EXPECT_EQ(Receive("CALL 5 STATUS INPROGRESS").code, kCallInProgress);
  EXPECT_EQ(Receive("CALL 5 STATUS FINISHED"), Ev(kCallFinished, "alice", "5"));
}

TEST_F(EndedCallsTest, ALateAnswerAboutARecentlyEndedCallIsStillDropped) {
  PlayCalls(100, 600);
  // Rang here, answered in Skype's own window and hung up there before its partner was asked
  // for as a running call.
  Receive("CALL 700 STATUS RINGING");
  link.RequestCallType("700", purpose::kIncomingType);
  Receive("CALL 700 TYPE INCOMING_P2P");
  Receive("CALL 700 STATUS INPROGRESS");
  link.RequestPartnerHandle("700", purpose::kStartPartner);
  Receive("CALL 700 STATUS FINISHED");
  PlayCalls(701, SkypeLink::kEndedCallsKept - 1);

  EXPECT_EQ(Receive("CALL 700 PARTNER_HANDLE erin").code, kPartnerHandleOther);
  EXPECT_EQ(link.calls["700"].status, call_status::kFinished);
}

// Skype goes away (its logout notice, or a command it does not answer) with calls under way; it
// never tells their end. A dozen logouts a day, each with a few calls, stay within the bound,
// and the calls of the last logout are still known as ended.
TEST_F(EndedCallsTest, CallsLiveWhenSkypeGoesAwayAreEndedThereAndStayWithinTheBound) {
  for (int logout = 0; logout < 60; ++logout) {
    const std::string placed = std::to_string(1000 + logout * 10);
    link.PlaceCall("alice");
    RoutedWithPartner(placed, "alice");
    Receive("CALL " + placed + " STATUS INPROGRESS");
    const std::string ringing = std::to_string(1001 + logout * 10);
    Receive("CALL " + ringing + " STATUS RINGING");
    link.RequestCallType(ringing, purpose::kIncomingType);
    ASSERT_EQ(Receive("CALL " + ringing + " TYPE INCOMING_P2P").code, kIncomingCallType);
    Receive("CALL " + std::to_string(1002 + logout * 10) + " STATUS RINGING");  // never asked

    if (logout % 2 == 0) {
      Receive("CONNSTATUS LOGGEDOUT");
    } else {
      transport.acceptResult = std::nullopt;  // hung: the command gets no answer in time
      link.RequestUserStatus();
      transport.acceptResult = 1;
    }
    ASSERT_EQ(link.skypeWindow, 0u);
    Attach();
  }
  EXPECT_EQ(transport.notices.size(), 60u);
  EXPECT_EQ(link.calls.size(), SkypeLink::kEndedCallsKept);
  EXPECT_LE(link.incomingCalls.size(), SkypeLink::kEndedCallsKept);
  EXPECT_FALSE(link.calls.contains("1000"));
  EXPECT_FALSE(link.incomingCalls.contains("1001"));
  // The last logout's calls: a late status about one is not taken for a call that went on.
  EXPECT_NE(link.calls["1590"].endedOrder, 0u);
  EXPECT_EQ(link.incomingCalls["1591"].active, 1);
}

// A call that was live when Skype went away and that Skype lists again after the next attach is
// running: it is not forgotten as the calls ending after it are.
TEST_F(EndedCallsTest, ACallFoundAgainAfterALogoutIsLiveAgain) {
  link.PlaceCall("alice");
  RoutedWithPartner("5", "alice");
  Receive("CALL 5 STATUS INPROGRESS");
  Receive("CONNSTATUS LOGGEDOUT");
  Attach();
  link.RequestPartnerHandle("5", purpose::kStartPartner);
  EXPECT_EQ(Receive("CALL 5 PARTNER_HANDLE alice").code, kStartCallPartner);
  PlayCalls(100, 300);
  ASSERT_TRUE(link.calls.contains("5"));
  EXPECT_EQ(link.calls["5"].endedOrder, 0u);
  EXPECT_EQ(link.calls["5"].partner, "alice");
}

TEST_F(EndedCallsTest, ACallThatEndsAgainAfterResumingCountsFromItsNewEnd) {
  link.endedCallsKept = 3;
  Receive("CALL 1 STATUS FINISHED");
  Receive("CALL 1 STATUS INPROGRESS");  // Skype took it up again
  for (const char* id : {"2", "3", "4"})
    Receive(std::string("CALL ") + id + " STATUS FINISHED");
  EXPECT_TRUE(link.calls.contains("1"));  // live while the others ended
  Receive("CALL 1 STATUS FINISHED");
  Receive("CALL 5 STATUS FINISHED");
  EXPECT_FALSE(link.calls.contains("2"));
  EXPECT_FALSE(link.calls.contains("3"));
  EXPECT_TRUE(link.calls.contains("1"));
  EXPECT_EQ(link.calls.size(), 3u);
}

}  // namespace
}  // namespace parlino::testing
