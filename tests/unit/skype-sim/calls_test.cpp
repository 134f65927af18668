// Calls: placing and their scripted progress, incoming calls, holds, conferences and video.
#include <utility>

#include "sim_fixture.h"

namespace parlino::skypesim::testing {
namespace {

// The plain conversation; Skype's habits with calls are tested in call_habits_test.cpp.
class SkypeSimCalls : public SimFixture {
 protected:
  // Plays calls against a call world started before each test, with the client's commands on one
  // side and scripted partners on the other. A placed call runs on its own from the callee's rule;
  // an incoming one waits for the client, the Skype user or the caller. Tests that need other
  // rules call Start again, which numbers the next call from 101. Expected lists name the exact
  // lines and milliseconds, so an extra notice fails a test just like a missing one.
  void SetUp() override { Start(kCallWorld); }
};

TEST_F(SkypeSimCalls, APlacedCallIsReportedAsUnplacedThenProgressesOnItsOwn) {
  EXPECT_EQ(Reply("CALL bob"), "CALL 101 STATUS UNPLACED");
  EXPECT_EQ(Run(0, 10000), (Timeline{{200, "CALL 101 STATUS ROUTING"},
                                     {1000, "CALL 101 STATUS RINGING"},
                                     {3000, "CALL 101 STATUS INPROGRESS"}}));
  EXPECT_EQ(Reply("GET CALL 101 TYPE", 10000), "CALL 101 TYPE OUTGOING_P2P");
  EXPECT_EQ(Reply("GET CALL 101 PARTNER_HANDLE", 10000), "CALL 101 PARTNER_HANDLE bob");
  EXPECT_EQ(Reply("GET CALL 101 PARTNER_DISPNAME", 10000), "CALL 101 PARTNER_DISPNAME Bob Jones");
  // Duration counts from the answer: 10000 less 3000 gives 7 s.
  EXPECT_EQ(Reply("GET CALL 101 DURATION", 10000), "CALL 101 DURATION 7");
  EXPECT_EQ(Reply("GET CALL 101 CONF_ID", 10000), "CALL 101 CONF_ID 0");
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANTS_COUNT", 10000),
            "CALL 101 CONF_PARTICIPANTS_COUNT 1");
  // Simulated time 0 is 1700000000, and the call keeps the moment it was placed, not the time of
  // the question.
  EXPECT_EQ(Reply("GET CALL 101 TIMESTAMP", 10000), "CALL 101 TIMESTAMP 1700000000");
  EXPECT_EQ(Reply("SEARCH ACTIVECALLS", 10000), "CALLS 101");
}

TEST_F(SkypeSimCalls, TheCalleesRuleDecidesHowTheCallGoes) {
  struct Case {
    const char* rule;
    // The seconds in a rule count from the CALL, not from the step before: ring 1 refuse 4 gives
    // REFUSED at 4000, not 5000. Without a route step ROUTING comes at 200.
    Timeline expected;
  } cases[] = {
      {"on-call bob ring 1 refuse 4", {{200, "ROUTING"}, {1000, "RINGING"}, {4000, "REFUSED"}}},
      {"on-call bob ring 0.5 miss 10", {{200, "ROUTING"}, {500, "RINGING"}, {10000, "MISSED"}}},
      {"on-call bob route 0.5 fail 2", {{500, "ROUTING"}, {2000, "FAILED"}}},
      {"on-call bob ring 1 busy 3", {{200, "ROUTING"}, {1000, "RINGING"}, {3000, "BUSY"}}},
      {"on-call bob ring 1", {{200, "ROUTING"}, {1000, "RINGING"}}},
      {"on-call bob ring 1 answer 2 hold 5 resume 7 hangup 9",
       {{200, "ROUTING"},
        {1000, "RINGING"},
        {2000, "INPROGRESS"},
        {5000, "ONHOLD"},
        {7000, "INPROGRESS"},
        {9000, "FINISHED"}}},
  };
  for (const Case& c : cases) {
    // A fresh start per case brings the number back to 101, which the expected texts rely on.
    Start(std::string(kCallWorld) + c.rule + "\n");
    Reply("CALL bob");
    Timeline expected;
    for (const auto& [ms, status] : c.expected) {
      expected.emplace_back(ms, "CALL 101 STATUS " + status);
    }
    // Running to 12000 passes the latest step, the miss at 10000, so a notice after a final status
    // would show up. The rule with just ring 1 has no end, and that call goes on ringing.
    EXPECT_EQ(Run(0, 12000), expected) << c.rule;
  }
}

TEST_F(SkypeSimCalls, OfflineCalleesFailAndUnknownNamesAreRefused) {
  EXPECT_EQ(Reply("CALL olive"), "CALL 101 STATUS UNPLACED");
  EXPECT_EQ(Reply("CALL stranger.99"), "ERROR 92 CALL: Unrecognised identity");
  // One unknown name refuses the whole command; alice is not called alone.
  EXPECT_EQ(Reply("CALL alice, stranger.99"), "ERROR 92 CALL: Unrecognised identity");
  EXPECT_EQ(Run(0, 5000),
            (Timeline{{200, "CALL 101 STATUS ROUTING"}, {3000, "CALL 101 STATUS FAILED"}}));
  EXPECT_EQ(Reply("SEARCH CALLS"), "CALLS 101") << "a refused CALL makes no call";
}

TEST_F(SkypeSimCalls, BusyCalleesAndBusyConferenceInvitees) {
  Start(std::string(kCallWorld) + "on-call bob ring 1 busy 2\n");
  Reply("CALL bob");
  // This CALL carries time 3000 although the clock has not been run yet; the run below still has
  // to deliver the first call's notices at their own times. It makes two legs, 102 for alice and
  // 103 for bob, whose steps count from 3000: bob is busy at 5000, and alice answers at 6000 all
  // the same.
  Reply("CALL alice, bob", 3000);
  EXPECT_EQ(Run(0, 6000), (Timeline{{200, "CALL 101 STATUS ROUTING"},
                                    {1000, "CALL 101 STATUS RINGING"},
                                    {2000, "CALL 101 STATUS BUSY"},
                                    {3200, "CALL 102 STATUS ROUTING"},
                                    {3200, "CALL 103 STATUS ROUTING"},
                                    {4000, "CALL 102 STATUS RINGING"},
                                    {4000, "CALL 103 STATUS RINGING"},
                                    {5000, "CALL 103 STATUS BUSY"},
                                    {6000, "CALL 102 STATUS INPROGRESS"}}));
}

// The Skype user answers or refuses a ringing call in Skype's own window; a caller hangs up
// right after Skype answered one of Parlino's questions about the call.
TEST_F(SkypeSimCalls, CallsMoveOnInSkypesWindowAndCallersGiveUpMidQuestion) {
  Control("incoming-call alice");
  EXPECT_EQ(Control("answer-in-skype alice"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 101 STATUS INPROGRESS"}));
  EXPECT_EQ(Control("answer-in-skype alice"), "no call ringing from alice");
  Control("incoming-call bob");
  EXPECT_EQ(Control("refuse-in-skype bob"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 102 STATUS REFUSED"}));

  Control("incoming-call carol");
  // The action waits for a reply about the named property, which is matched whatever its case.
  // Setting it up tells nothing, and the question about TYPE below does not set it off.
  EXPECT_EQ(Control("after-reply partner_handle hangup carol"), "");
  EXPECT_TRUE(controlTexts_.empty());
  EXPECT_EQ(Send("GET CALL 103 TYPE"), (std::vector<std::string>{"CALL 103 TYPE INCOMING_P2P"}));
  // The reply comes first and the hang-up after it, so the client holds an answer about a call
  // that is already over. A call whose caller leaves while it rings is MISSED.
  EXPECT_EQ(Send("GET CALL 103 PARTNER_HANDLE"),
            (std::vector<std::string>{"CALL 103 PARTNER_HANDLE carol", "CALL 103 STATUS MISSED"}));
  EXPECT_EQ(Send("GET CALL 103 PARTNER_HANDLE"),
            (std::vector<std::string>{"CALL 103 PARTNER_HANDLE carol"}))
      << "once";
  EXPECT_EQ(Control("after-reply TYPE after-reply TYPE stop"),
            "usage: after-reply <GET CALL property> <action other than after-reply>");
  // A bad action is refused when it is set up, not when the reply comes. Just the start of the
  // message is compared: rfind with position 0 returns 0 if the text begins that way.
  EXPECT_EQ(Control("after-reply TYPE hangup nobody").rfind("unknown user 'nobody'", 0), 0u);
}

TEST_F(SkypeSimCalls, HangingUpStopsTheScriptedProgress) {
  Reply("CALL bob");
  Run(0, 1000);
  EXPECT_EQ(Reply("SET CALL 101 STATUS FINISHED", 1500), "CALL 101 STATUS FINISHED");
  // INPROGRESS was due at 3000; the hang-up at 1500 must have dropped it.
  EXPECT_TRUE(Run(1600, 5000).empty());
  EXPECT_EQ(Reply("SET CALL 101 STATUS FINISHED", 5000), "ERROR 24 Cannot hangup inactive call");
  EXPECT_EQ(Reply("SEARCH ACTIVECALLS", 5000), "CALLS ");
  EXPECT_EQ(Reply("SEARCH CALLS", 5000), "CALLS 101");
}

TEST_F(SkypeSimCalls, AnIncomingCallRingsUntilAnsweredOrTheCallerGivesUp) {
  // Alice would give up 20 s after she starts ringing, at 21000. She is answered at 4000, and the
  // run to 30000 shows that answering cancels the giving up.
  EXPECT_EQ(Control("incoming-call alice 20", 1000), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 101 STATUS RINGING"}));
  EXPECT_EQ(Reply("GET CALL 101 TYPE", 1500), "CALL 101 TYPE INCOMING_P2P");
  EXPECT_EQ(Reply("GET CALL 101 PARTNER_HANDLE", 1500), "CALL 101 PARTNER_HANDLE alice");
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANTS_COUNT", 2500),
            "CALL 101 CONF_PARTICIPANTS_COUNT 1");
  EXPECT_EQ(Reply("GET CALL 101 PARTNER_DISPNAME", 2500), "CALL 101 PARTNER_DISPNAME Alice Smith");
  EXPECT_EQ(Reply("SET CALL 101 STATUS INPROGRESS", 4000), "CALL 101 STATUS INPROGRESS");
  EXPECT_TRUE(Run(4000, 30000).empty());

  Control("incoming-call bob 20", 30000);
  // Bob is left unanswered from 30000, so the limit falls at exactly 50000: silent up to 49900,
  // MISSED on the tick.
  EXPECT_TRUE(Run(30000, 49900).empty());
  EXPECT_EQ(Tick(50000), (std::vector<std::string>{"CALL 102 STATUS MISSED"}));
}

TEST_F(SkypeSimCalls, RefusingAnIncomingCallReportsRefused) {
  Control("incoming-call alice");
  // The FINISHED command that hangs up a running call refuses one that rings, and the answer names
  // the outcome, REFUSED, not the status asked for.
  EXPECT_EQ(Reply("SET CALL 101 STATUS FINISHED"), "CALL 101 STATUS REFUSED");
  EXPECT_EQ(Reply("SET CALL 101 STATUS INPROGRESS"),
            "ERROR 23 Cannot resume this call at the moment");
}

TEST_F(SkypeSimCalls, HoldsAreReportedAsOnHoldAndOnlyTheHoldingSideResumes) {
  Control("incoming-call alice");
  Reply("SET CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(Reply("SET CALL 101 STATUS ONHOLD"), "CALL 101 STATUS ONHOLD");
  // ONHOLD reads the same whichever side holds, so the simulator has to remember the holder: here
  // it is the client, and alice has nothing to resume.
  EXPECT_EQ(Control("resume alice"), "no call held by alice");
  EXPECT_EQ(Reply("SET CALL 101 STATUS INPROGRESS"), "CALL 101 STATUS INPROGRESS");

  EXPECT_EQ(Control("hold alice"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 101 STATUS ONHOLD"}));
  // Now alice holds, and the client's attempt to resume is refused until she resumes herself.
  EXPECT_EQ(Reply("SET CALL 101 STATUS INPROGRESS"),
            "ERROR 23 Cannot resume this call at the moment");
  EXPECT_EQ(Control("resume alice"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 101 STATUS INPROGRESS"}));

  EXPECT_EQ(Control("hangup alice"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 101 STATUS FINISHED"}));
  EXPECT_EQ(Control("hangup alice"), "no call with alice");
}

TEST_F(SkypeSimCalls, ARingingCallCannotBeHeld) {
  Control("incoming-call alice");
  EXPECT_EQ(Reply("SET CALL 101 STATUS ONHOLD"), "ERROR 22 Cannot hold this call at the moment");
  EXPECT_EQ(Control("hold alice"), "no call in progress with alice");
  EXPECT_EQ(Control("hangup alice"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 101 STATUS MISSED"}));
}

TEST_F(SkypeSimCalls, BadCallCommandsGetErrors) {
  // One ringing call 101 serves the whole table. It sets the unknown id 999 apart from a bad
  // property of a known call, and it has participant 0 alone, so index 1 is refused. No row may
  // answer or end it, or the rows after it would meet another state.
  Control("incoming-call alice");
  struct Case {
    const char* command;
    const char* reply;
  } cases[] = {
      {"GET CALL abc STATUS", "ERROR 11 Invalid call id"},
      {"GET CALL 999 STATUS", "ERROR 12 Unknown call"},
      {"GET CALL 101 COLOUR", "ERROR 13 Invalid PROP"},
      {"GET CALL 101", "ERROR 13 Invalid PROP"},
      {"GET CALL 101 CONF_PARTICIPANT 1", "ERROR 71 Invalid conference participant NO"},
      {"GET CALL 101 CONF_PARTICIPANT x", "ERROR 71 Invalid conference participant NO"},
      {"SET CALL x STATUS FINISHED", "ERROR 19 Invalid call id"},
      {"SET CALL 999 STATUS FINISHED", "ERROR 20 Unknown call"},
      {"SET CALL 101 VOLUME 3", "ERROR 21 Unknown/disallowed call prop"},
      {"SET CALL 101 STATUS DANCING", "ERROR 21 Unknown/disallowed call prop"},
      {"CALL", "ERROR 34 Invalid user handle"},
      {"CALL taro", "ERROR 34 Invalid user handle"},
      {"CALL bob,", "ERROR 34 Invalid user handle"},
      {"ALTER", "ERROR 526 ALTER: no object type given"},
      {"ALTER CHAT x", "ERROR 527 ALTER: unknown object type given"},
      {"ALTER CALL", "ERROR 555 CALL: No proper call ID given"},
      {"ALTER CALL 999 HANGUP", "ERROR 556 CALL: Invalid call ID given"},
      {"ALTER CALL 101 DANCE", "ERROR 560 CALL: Unknown action"},
      {"ALTER CALL 101 START_VIDEO_SEND", "ERROR 559 CALL: Action failed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reply(c.command), c.reply) << c.command;
  }
}

TEST_F(SkypeSimCalls, AConferenceCallMakesOneLegPerInvitee) {
  Start(std::string(kCallWorld) +
        "on-call alice ring 1 answer 2\non-call bob ring 1 answer 3\non-call carol ring 1 refuse "
        "4\n");
  EXPECT_EQ(Reply("CALL alice, bob, carol"), "CALL 101 STATUS UNPLACED");
  EXPECT_EQ(Run(0, 300), (Timeline{{200, "CALL 101 STATUS ROUTING"},
                                   {200, "CALL 102 STATUS ROUTING"},
                                   {200, "CALL 103 STATUS ROUTING"}}));
  Run(400, 3000);
  // The legs share the first leg's id as their conference, where a call on its own has 0.
  EXPECT_EQ(Reply("GET CALL 102 CONF_ID", 3000), "CALL 102 CONF_ID 101");
  // Carol still rings at 3000 and counts as a participant; once she refuses, the count falls to 2.
  EXPECT_EQ(Reply("GET CALL 102 CONF_PARTICIPANTS_COUNT", 3000),
            "CALL 102 CONF_PARTICIPANTS_COUNT 3");
  EXPECT_EQ(Reply("GET CALL 102 CONF_PARTICIPANT 1", 3000),
            "CALL 102 CONF_PARTICIPANT 1 bob OUTGOING_P2P INPROGRESS Bob Jones");
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANT 2", 3000),
            "CALL 101 CONF_PARTICIPANT 2 carol OUTGOING_P2P RINGING Carol White");
  EXPECT_EQ(Run(3100, 4000), (Timeline{{4000, "CALL 103 STATUS REFUSED"}}));
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANTS_COUNT", 4000),
            "CALL 101 CONF_PARTICIPANTS_COUNT 2");
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANT 2", 4000),
            "ERROR 71 Invalid conference participant NO");
  EXPECT_EQ(Reply("SEARCH ACTIVECALLS", 4000), "CALLS 101, 102");
}

TEST_F(SkypeSimCalls, AnIncomingConferenceListsItsHostAndTheOthers) {
  EXPECT_EQ(Control("incoming-conference alice bob carol"), "");
  // A conference the client is called into is one call with one number, unlike a placed conference
  // with its leg per invitee.
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 101 STATUS RINGING"}));
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANTS_COUNT"), "CALL 101 CONF_PARTICIPANTS_COUNT 3");
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANT 0"),
            "CALL 101 CONF_PARTICIPANT 0 alice INCOMING_P2P RINGING Alice Smith");
  // Bob and carol are already talking, while the host's entry follows the ringing call.
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANT 2"),
            "CALL 101 CONF_PARTICIPANT 2 carol INCOMING_P2P INPROGRESS Carol White");
  Reply("SET CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(Control("hangup bob"), "");
  // A guest who leaves changes the count but not the call's status, so the client gets no notice
  // and has to ask.
  EXPECT_TRUE(controlTexts_.empty());
  EXPECT_EQ(Reply("GET CALL 101 CONF_PARTICIPANTS_COUNT"), "CALL 101 CONF_PARTICIPANTS_COUNT 2");
}

TEST_F(SkypeSimCalls, VideoSendingStartsAndStopsInSteps) {
  Control("incoming-call alice");
  Reply("SET CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(Reply("GET CALL 101 VIDEO_STATUS"), "CALL 101 VIDEO_STATUS VIDEO_BOTH_ENABLED");
  // The command is echoed before the first step. STARTING turns into RUNNING 500 ms later,
  // STOPPING into AVAILABLE after 300 ms.
  EXPECT_EQ(Send("ALTER CALL 101 START_VIDEO_SEND", 1000),
            (std::vector<std::string>{"ALTER CALL 101 START_VIDEO_SEND",
                                      "CALL 101 VIDEO_SEND_STATUS STARTING"}));
  EXPECT_EQ(Run(1000, 2000), (Timeline{{1500, "CALL 101 VIDEO_SEND_STATUS RUNNING"}}));
  EXPECT_EQ(Send("ALTER CALL 101 STOP_VIDEO_SEND", 3000),
            (std::vector<std::string>{"ALTER CALL 101 STOP_VIDEO_SEND",
                                      "CALL 101 VIDEO_SEND_STATUS STOPPING"}));
  EXPECT_EQ(Run(3000, 4000), (Timeline{{3300, "CALL 101 VIDEO_SEND_STATUS AVAILABLE"}}));

  EXPECT_EQ(Control("video alice VIDEO_RECV_ENABLED"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 101 VIDEO_STATUS VIDEO_RECV_ENABLED"}));
  // The call is still in progress, but with receiving alone enabled sending can no longer start.
  EXPECT_EQ(Reply("ALTER CALL 101 START_VIDEO_SEND"), "ERROR 559 CALL: Action failed");
}

}  // namespace
}  // namespace parlino::skypesim::testing

namespace parlino::skypesim::testing {
namespace {

// Keypad tones as recorded (transcript G): taken while the call is set up and runs, echoed whole;
// a key that is none, or a call that ended, is refused.
TEST_F(SkypeSimCalls, KeypadTonesAreEchoedWholeWhileTheCallLives) {
  EXPECT_EQ(Reply("CALL bob"), "CALL 101 STATUS UNPLACED");
  // Sent at time 0, while the call is still UNPLACED, to show that a tone need not wait for the
  // callee to answer.
  EXPECT_EQ(Reply("SET CALL 101 DTMF 0"), "SET CALL 101 DTMF 0");
  Run(0, 10000);
  EXPECT_EQ(Reply("SET CALL 101 DTMF #", 10000), "SET CALL 101 DTMF #");
  EXPECT_EQ(Reply("SET CALL 101 DTMF *", 10000), "SET CALL 101 DTMF *");
  EXPECT_EQ(Reply("SET CALL 101 DTMF A", 10000), "ERROR 21 Unknown/disallowed call prop");
  EXPECT_EQ(Reply("SET CALL 101 DTMF 12", 10000), "ERROR 21 Unknown/disallowed call prop");
  Send("SET CALL 101 STATUS FINISHED", 10000);
  EXPECT_EQ(Reply("SET CALL 101 DTMF 1", 10000), "ERROR 24 Cannot send DTMF to inactive call");
}

// The microphone: SET MUTE is answered without "SET", GET MUTE tells the state, and the Skype
// user's switch in Skype's window is told unasked.
TEST_F(SkypeSimCalls, TheMicrophoneIsSwitchedAndTold) {
  EXPECT_EQ(Reply("GET MUTE"), "MUTE OFF");
  EXPECT_EQ(Reply("SET MUTE ON"), "MUTE ON");
  EXPECT_EQ(Reply("GET MUTE"), "MUTE ON");
  EXPECT_EQ(Reply("SET MUTE MAYBE"), "ERROR 18 SET: invalid WHAT");
  // The Skype user's switch changes the same state that GET MUTE reads, so the client's own ON
  // gives way to OFF.
  EXPECT_EQ(Control("mute-in-skype off"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"MUTE OFF"}));
  EXPECT_EQ(Reply("GET MUTE"), "MUTE OFF");
}

}  // namespace
}  // namespace parlino::skypesim::testing
