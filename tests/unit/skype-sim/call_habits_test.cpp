// Skype's habits with calls, each switched on alone (and off, where the plain conversation is
// what the habit changes): repeated notices, callees who cannot be reached, holds Skype makes
// itself, a participant who leaves while asked about, late answers to CALL, the notices around a
// call, calls from Skype's own window and its automatic answering.
#include <utility>

#include "sim_fixture.h"

namespace parlino::skypesim::testing {
namespace {

using Lines = std::vector<std::string>;

// Drives a simulated Skype with commands and a millisecond clock, then compares the exact lines
// and times it reports. StartWith adds scenario lines to the shared call world, so a test turns on
// just the habit it needs. Send and Reply act as the client, Control acts for the Skype user or a
// partner and leaves its notices in controlTexts_, and Run and Tick collect what falls due later.
// Call ids count up from 101 until the next start.
class SkypeSimCallHabits : public SimFixture {
 protected:
  void StartWith(std::string_view lines) { Start(std::string(kCallWorld) + std::string(lines)); }
};

TEST_F(SkypeSimCallHabits, RepeatedNoticesComeTwiceAndAnIncomingRingingAgainLater) {
  StartWith("habit repeat-notices on\non-call bob ring 1 answer 3\n");
  EXPECT_EQ(Send("CALL bob"), Lines{"CALL 101 STATUS UNPLACED"});
  // ROUTING and RINGING are doubled at the same millisecond, while INPROGRESS comes once. The
  // rule's seconds count from the CALL, so answer 3 gives 3000, not 1000 plus 3000.
  EXPECT_EQ(Run(0, 4000), (Timeline{{200, "CALL 101 STATUS ROUTING"},
                                    {200, "CALL 101 STATUS ROUTING"},
                                    {1000, "CALL 101 STATUS RINGING"},
                                    {1000, "CALL 101 STATUS RINGING"},
                                    {3000, "CALL 101 STATUS INPROGRESS"}}));
  // The answer to SET ... STATUS FINISHED, then the same text as a notice.
  EXPECT_EQ(Send("SET CALL 101 STATUS FINISHED", 4000),
            (Lines{"CALL 101 STATUS FINISHED", "CALL 101 STATUS FINISHED"}));

  Control("incoming-call alice", 5000);
  EXPECT_EQ(controlTexts_, Lines{"CALL 102 STATUS RINGING"});
  // An incoming call is not doubled at once: it rang at 5000 and is told again 2 s later, at 7000.
  EXPECT_EQ(Run(5100, 7000), (Timeline{{7000, "CALL 102 STATUS RINGING"}}));
  Control("incoming-call carol", 8000);
  // Carol rang at 8000, so her repeat would be due at 10000. Answering at 9000 must cancel it, and
  // the run to 12000 passes that moment. Alice's call still rings meanwhile, so her later repeat
  // is seen to come once.
  Send("SET CALL 103 STATUS INPROGRESS", 9000);
  EXPECT_TRUE(Run(9100, 12000).empty()) << "an answered call is not told ringing again";

  // A repeat line sets the total number of notices for one status without the habit: ROUTING 3
  // means three lines in all, RINGING 1 a single one. Starting again also resets the numbering, so
  // the new call is 101.
  Start(std::string(kCallWorld) + "repeat ROUTING 3\nrepeat RINGING 1\n");
  Send("CALL bob");
  EXPECT_EQ(Run(0, 1000), (Timeline{{200, "CALL 101 STATUS ROUTING"},
                                    {200, "CALL 101 STATUS ROUTING"},
                                    {200, "CALL 101 STATUS ROUTING"},
                                    {1000, "CALL 101 STATUS RINGING"}}));
  EXPECT_EQ(Send("SET CALL 101 STATUS FINISHED", 1500), Lines{"CALL 101 STATUS FINISHED"});
}

TEST_F(SkypeSimCallHabits, ACalleeWhoCannotBeReachedFailsBeforeTheCallIsPlaced) {
  StartWith("habit unplaced-failures on\non-call carol unreachable 2\n");
  EXPECT_EQ(Send("CALL olive"), Lines{"CALL 101 STATUS UNPLACED"});
  // The failure comes 500 ms after CALL with no ROUTING or RINGING before it. The reason is told
  // ahead of FAILED, so it is known when the status arrives.
  EXPECT_EQ(Run(0, 4000),
            (Timeline{{500, "CALL 101 FAILUREREASON 3"}, {500, "CALL 101 STATUS FAILED"}}));
  EXPECT_EQ(Reply("GET CALL 101 FAILUREREASON", 4000), "CALL 101 FAILUREREASON 3");
  EXPECT_EQ(Send("CALL carol", 5000), Lines{"CALL 102 STATUS UNPLACED"});
  // Unreachable 2 counts from the CALL at 5000, hence 7000, and gives reason 1 where the offline
  // olive gave 3.
  EXPECT_EQ(Run(5100, 8000),
            (Timeline{{7000, "CALL 102 FAILUREREASON 1"}, {7000, "CALL 102 STATUS FAILED"}}));

  StartWith("");  // without the habit an offline callee is routed first and fails later
  Send("CALL olive");
  EXPECT_EQ(Run(0, 4000),
            (Timeline{{200, "CALL 101 STATUS ROUTING"}, {3000, "CALL 101 STATUS FAILED"}}));
}

TEST_F(SkypeSimCallHabits, AnsweringInSkypesWindowHoldsTheCallInProgress) {
  // Both settings run through the same steps, so the habit alone accounts for the hold. The
  // restart inside the loop gives the second pass its own calls 101 and 102.
  for (bool holds : {true, false}) {
    StartWith(holds ? "habit skype-holds on\n" : "");
    Control("incoming-call alice");
    Send("SET CALL 101 STATUS INPROGRESS");
    Control("incoming-call bob");
    EXPECT_EQ(Control("answer-in-skype bob"), "");
    if (!holds) {
      EXPECT_EQ(controlTexts_, Lines{"CALL 102 STATUS INPROGRESS"});
      continue;
    }
    // Alice's call is put on hold before bob's goes in progress, so a client reading the lines in
    // order does not see two calls running at once.
    EXPECT_EQ(controlTexts_, (Lines{"CALL 101 STATUS ONHOLD", "CALL 102 STATUS INPROGRESS"}));
    // Held on this side: the client may resume it, the partner may not.
    EXPECT_EQ(Control("resume alice"), "no call held by alice");
    EXPECT_EQ(Reply("SET CALL 101 STATUS INPROGRESS"), "CALL 101 STATUS INPROGRESS");
  }
}

TEST_F(SkypeSimCallHabits, AParticipantLeavesWhileAskedAbout) {
  for (bool errors : {true, false}) {
    StartWith(errors ? "habit participant-errors on\n" : "");
    Control("incoming-conference alice bob carol");
    EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANTS_COUNT"), "CALL 101 CONF_PARTICIPANTS_COUNT 3");
    EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANT 1"),
              "CALL 101 CONF_PARTICIPANT 1 bob INCOMING_P2P INPROGRESS Bob Jones");
    // Index 2 was valid when the count said 3, yet carol is gone by the time she is asked about.
    // The order matters: the count first, then index 1, which still succeeds, then the one that
    // fails.
    EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANT 2"),
              errors ? "ERROR 71 Invalid conference participant NO"
                     : "CALL 101 CONF_PARTICIPANT 2 carol INCOMING_P2P INPROGRESS Carol White");
    EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANTS_COUNT"),
              errors ? "CALL 101 CONF_PARTICIPANTS_COUNT 2" : "CALL 101 CONF_PARTICIPANTS_COUNT 3");
  }
}

TEST_F(SkypeSimCallHabits, TheAnswerToCallComesLaterBehindAnUnrelatedRouting) {
  StartWith("habit late-call-answers on\non-call bob ring 5 answer 8\n");
  EXPECT_TRUE(Send("CALL bob").empty()) << "nothing inside the send";
  // The answer arrives 100 ms after the command and ROUTING 200 ms after that, at 300 instead of
  // 200.
  EXPECT_EQ(Run(0, 300),
            (Timeline{{100, "CALL 101 STATUS UNPLACED"}, {300, "CALL 101 STATUS ROUTING"}}));

  // Meanwhile the Skype user calls carol from Skype's window.
  EXPECT_EQ(Control("before-answer CALL call-in-skype carol", 1500), "");
  EXPECT_TRUE(Send("CALL alice", 1500).empty());
  // The first line after CALL alice belongs to carol's call, which took the lower number 102;
  // alice's own answer is the UNPLACED line with 103. A client that takes the first CALL line for
  // its answer would mix up the two, so the partner of each id is checked next.
  EXPECT_EQ(Tick(1600), (Lines{"CALL 102 STATUS ROUTING", "CALL 103 STATUS UNPLACED"}));
  EXPECT_EQ(Reply("GET CALL 102 PARTNER_HANDLE", 1700), "CALL 102 PARTNER_HANDLE carol");
  EXPECT_EQ(Reply("GET CALL 103 PARTNER_HANDLE", 1700), "CALL 103 PARTNER_HANDLE alice");
  EXPECT_EQ(Control("before-answer CALL before-answer CALL stop"),
            "usage: before-answer <command keyword> <action other than before-answer>");
}

TEST_F(SkypeSimCallHabits, TheNoticesAroundACall) {
  StartWith("habit call-notices on\non-call bob ring 1 fail 2\n");
  Control("incoming-call alice");
  EXPECT_EQ(controlTexts_, (Lines{"CALL 101 CONF_ID 0", "CALL 101 STATUS RINGING"}));
  EXPECT_EQ(Send("SET CALL 101 STATUS INPROGRESS", 1000),
            (Lines{"CALL 101 STATUS INPROGRESS", "CALL 101 VIDEO_SEND_STATUS AVAILABLE",
                   "CALL 101 VIDEO_STATUS VIDEO_BOTH_ENABLED"}));
  // Seconds count from the answer at 1000, so 2000 gives 1 and 3000 gives 2.
  EXPECT_EQ(Run(1100, 3000),
            (Timeline{{2000, "CALL 101 DURATION 1"}, {3000, "CALL 101 DURATION 2"}}));
  // Ended before the next second: DURATION 2 is still true, nothing more is told.
  EXPECT_EQ(Send("SET CALL 101 STATUS FINISHED", 3500), Lines{"CALL 101 STATUS FINISHED"});
  EXPECT_TRUE(Run(3600, 6000).empty());

  // Ended within its first second: its DURATION 0 before FINISHED; no video, no video notices.
  Control("video-default VIDEO_NONE", 6000);
  Control("incoming-call carol", 6000);
  EXPECT_EQ(Send("SET CALL 102 STATUS INPROGRESS", 6000), Lines{"CALL 102 STATUS INPROGRESS"});
  EXPECT_EQ(Send("SET CALL 102 STATUS FINISHED", 6500),
            (Lines{"CALL 102 DURATION 0", "CALL 102 STATUS FINISHED"}));

  Send("CALL bob", 7000);
  // Bob's call fails while it rings, so unlike an unplaced failure it has told ROUTING and RINGING
  // first. The reason still comes directly before FAILED, at 7000 plus 2 s.
  EXPECT_EQ(Run(7100, 9000), (Timeline{{7200, "CALL 103 STATUS ROUTING"},
                                       {8000, "CALL 103 STATUS RINGING"},
                                       {9000, "CALL 103 FAILUREREASON 1"},
                                       {9000, "CALL 103 STATUS FAILED"}}));
}

TEST_F(SkypeSimCallHabits, ACallStartedInSkypesWindow) {
  StartWith("on-call bob ring 1 refuse 2\n");
  EXPECT_EQ(Control("call-in-skype bob", 1000), "");
  // A call the client did not place has no CALL to answer, so its first line is ROUTING at once.
  // Bob's rule then counts from 1000: ringing at 2000, refused at 3000.
  EXPECT_EQ(controlTexts_, Lines{"CALL 101 STATUS ROUTING"});
  EXPECT_EQ(Run(1100, 4000),
            (Timeline{{2000, "CALL 101 STATUS RINGING"}, {3000, "CALL 101 STATUS REFUSED"}}));
  EXPECT_EQ(Reply("GET CALL 101 TYPE", 4000), "CALL 101 TYPE OUTGOING_P2P");
  EXPECT_EQ(Control("call-in-skype taro"), "the own user cannot be called");

  StartWith("habit unplaced-failures on\n");
  EXPECT_EQ(Control("call-in-skype olive"), "");
  EXPECT_EQ(controlTexts_, Lines{"CALL 101 STATUS UNPLACED"});
  EXPECT_EQ(Run(100, 500),
            (Timeline{{500, "CALL 101 FAILUREREASON 3"}, {500, "CALL 101 STATUS FAILED"}}));
}

TEST_F(SkypeSimCallHabits, AutomaticAnsweringIsQuickerThanTheFirstQuestion) {
  StartWith("auto-answer on\nhabit skype-holds on\n");
  Control("incoming-call alice");
  EXPECT_EQ(controlTexts_, Lines{"CALL 101 STATUS RINGING"});
  // The question at 100 sets off the answering, and INPROGRESS comes before the reply, so the
  // client learns of it while still waiting for TYPE.
  EXPECT_EQ(Send("GET CALL 101 TYPE", 100),
            (Lines{"CALL 101 STATUS INPROGRESS", "CALL 101 TYPE INCOMING_P2P"}));
  // The half-second answer would fall due at 500, inside this span; the question already brought
  // it, so it must not come twice.
  EXPECT_TRUE(Run(200, 1000).empty());

  // Nobody asks: Skype answers within half a second all the same, holding alice's call.
  Control("incoming-call bob", 2000);
  EXPECT_EQ(Run(2100, 3000),
            (Timeline{{2500, "CALL 101 STATUS ONHOLD"}, {2500, "CALL 102 STATUS INPROGRESS"}}));
}

// Skype 2.5 answered CALL with the first ROUTING; the DTMF command is answered with itself; a
// call ended while it rings is CANCELLED where Skype speaks a newer protocol.
TEST_F(SkypeSimCallHabits, OlderAndNewerSkypesAnswersAndDtmf) {
  StartWith("call-answer ROUTING\nrepeat ROUTING 3\ncancelled-calls on\n");
  // The answer itself counts as the first of the three ROUTING notices, so two more follow at 200.
  EXPECT_EQ(Send("CALL bob"), Lines{"CALL 101 STATUS ROUTING"});
  EXPECT_EQ(Run(100, 1000), (Timeline{{200, "CALL 101 STATUS ROUTING"},
                                      {200, "CALL 101 STATUS ROUTING"},
                                      {1000, "CALL 101 STATUS RINGING"}}));
  EXPECT_EQ(Reply("SET CALL 101 DTMF 7", 1000), "SET CALL 101 DTMF 7");
  EXPECT_EQ(Reply("SET CALL 101 DTMF #", 1000), "SET CALL 101 DTMF #");
  EXPECT_EQ(Reply("SET CALL 101 DTMF 12", 1000), "ERROR 21 Unknown/disallowed call prop");
  EXPECT_EQ(Reply("SET CALL 101 STATUS FINISHED", 1500), "CALL 101 STATUS CANCELLED");
  EXPECT_EQ(Reply("SET CALL 101 DTMF 1", 1500), "ERROR 24 Cannot send DTMF to inactive call");
}

TEST_F(SkypeSimCallHabits, BadHabitLinesAreRefused) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"habit dancing on",
       "unknown habit 'dancing' (repeat-notices, unplaced-failures, "
       "skype-holds, participant-errors, late-call-answers, call-notices, "
       "all)"},
      {"habit repeat-notices", "habit needs: habit <name> on|off"},
      {"repeat DANCING 2", "repeat needs a call status and how often it is reported (1 to 5)"},
      {"repeat RINGING 9", "repeat needs a call status and how often it is reported (1 to 5)"},
      {"auto-answer maybe", "auto-answer is on or off"},
      {"call-answer OK", "call-answer is ROUTING or UNPLACED"},
  };
  for (const Case& c : cases) {
    ScenarioLoad load = LoadScenario(c.line, "s.txt");
    // ASSERT stops the test if the count is not 1, since errors[0] below needs an entry to read.
    ASSERT_EQ(load.errors.size(), 1u) << c.line;
    EXPECT_EQ(load.errors[0], std::string("s.txt:1: ") + c.error);
  }
}

}  // namespace
}  // namespace parlino::skypesim::testing
