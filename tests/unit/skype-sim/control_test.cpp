// Attaching, the control channel, scripted timing, the command log and noise.
#include "sim_fixture.h"

namespace parlino::skypesim::testing {
namespace {

// Drives a Simulator by hand through discovers, control lines, client commands and ticks, giving
// each call its time in milliseconds, so no test waits for a real clock. What the simulator wants
// done comes back as SimActions, read as texts through Texts or as kinds through Kinds. Order
// matters: before the first discover, control lines change the world but send nothing. The
// fixture's tests start attached at time 0; the others build their own Simulator to choose the
// attach or the scenario themselves.
constexpr std::string_view kWorld = R"(
me taro
contact alice ONLINE Alice Smith
contact bob ONLINE
)";

// Keeps the order and also the actions without text, which Texts leaves out, so a test can see
// that a Detach comes after the last text.
std::vector<SimAction::Kind> Kinds(const SimActions& actions) {
  std::vector<SimAction::Kind> kinds;
  for (const SimAction& action : actions) {
    kinds.push_back(action.kind);
  }
  return kinds;
}

TEST(SkypeSimAttach, ADiscoverIsAnsweredWithTheConfiguredStatus) {
  Simulator sim(MustLoad(std::string(kWorld) + "attach-status 1\n"), kEpoch);
  SimActions reply = sim.OnDiscover(0);
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_EQ(reply[0].kind, SimAction::Kind::SignalAttach);
  EXPECT_EQ(reply[0].status, 1);
  EXPECT_FALSE(sim.attached());

  // The Skype user allows the connection: the pending client is told at once.
  SimActions actions;
  std::string error;
  // The client discovered at time 0 and is still remembered, so the new status reaches it without
  // a second discover.
  ASSERT_TRUE(sim.OnControl("attach-status 0", 10, actions, error)) << error;
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].kind, SimAction::Kind::SignalAttach);
  EXPECT_EQ(actions[0].status, 0);
  EXPECT_TRUE(sim.attached());
}

TEST(SkypeSimAttach, NothingIsSentBeforeAClientAttached) {
  Simulator sim(MustLoad(kWorld), kEpoch);
  SimActions actions;
  std::string error;
  ASSERT_TRUE(sim.OnControl("attach-status 2", 0, actions, error));
  EXPECT_TRUE(actions.empty());  // nobody has discovered yet
  ASSERT_TRUE(sim.OnControl("presence alice AWAY", 0, actions, error));
  EXPECT_TRUE(actions.empty());
  EXPECT_EQ(sim.OnDiscover(5)[0].status, 2);
  EXPECT_EQ(sim.world().FindUser("alice")->presence, "AWAY");  // the world changed all the same
}

TEST(SkypeSimScript, TimesCountFromTheFirstAttach) {
  Simulator sim(
      MustLoad(std::string(kWorld) + "at 3 incoming-call alice\nat 3.5 chat-message bob やあ\n"),
      kEpoch);
  // Without an attach the script has no starting point: even a minute of ticks runs nothing, and
  // no due time exists.
  EXPECT_TRUE(sim.Tick(60000).empty());
  EXPECT_FALSE(sim.NextDueMs());
  sim.OnDiscover(10000);
  // The attach at 10000 plus 3 s gives 13000; the chat message at 3.5 s follows at 13500.
  EXPECT_EQ(sim.NextDueMs(), 13000);
  EXPECT_TRUE(Texts(sim.Tick(12999)).empty());
  EXPECT_EQ(Texts(sim.Tick(13000)), (std::vector<std::string>{"CALL 101 STATUS RINGING"}));
  const std::vector<std::string> message = Texts(sim.Tick(14000));
  ASSERT_EQ(message.size(), 2u);
  // Calls and messages draw their ids from one counter that starts at 101, so the message after
  // call 101 is 102.
  EXPECT_EQ(message[1], "MESSAGE 102 STATUS RECEIVED");
  sim.OnDiscover(20000);  // a later attach does not run the script again
  // The call has rung unanswered for 30 s since 13000, hence MISSED. A script started again at
  // 20000 would have brought another call at 23000.
  EXPECT_EQ(Texts(sim.Tick(43000)), (std::vector<std::string>{"CALL 101 STATUS MISSED"}));
}

class SkypeSimControl : public SimFixture {
 protected:
  void SetUp() override { Start(kWorld); }
};

TEST_F(SkypeSimControl, LogoutDetachesAndRefusesToAttachUntilLogin) {
  Control("incoming-call alice");
  Reply("SET CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(Control("logout"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CONNSTATUS LOGGEDOUT"}));
  // The text has to come before the Detach, while the client is still attached to hear it.
  EXPECT_EQ(Kinds(controlActions_),
            (std::vector<SimAction::Kind>{SimAction::Kind::SendText, SimAction::Kind::Detach}));
  EXPECT_FALSE(sim_->attached());
  EXPECT_EQ(sim_->OnDiscover(100)[0].status, 3);
  EXPECT_FALSE(sim_->attached());
  EXPECT_EQ(Control("login"), "");
  EXPECT_EQ(sim_->OnDiscover(200)[0].status, 0);
  EXPECT_EQ(Reply("SEARCH ACTIVECALLS", 300), "CALLS ");  // logging out ended the call
}

TEST_F(SkypeSimControl, InjectsRawTextsAndStops) {
  // The doubled blank must survive: the rest of the line is passed on as it stands, and no call 5
  // has to exist.
  EXPECT_EQ(Control("send CALL 5 STATUS  WHATEVER \xE3\x81\x82"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"CALL 5 STATUS  WHATEVER \xE3\x81\x82"}));
  EXPECT_EQ(Control("user-status NA"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"USERSTATUS NA"}));
  EXPECT_EQ(Control("mood bob 会議中"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"USER bob MOOD_TEXT 会議中"}));
  EXPECT_EQ(Control("show-main-window"), "");
  EXPECT_EQ(Kinds(controlActions_),
            (std::vector<SimAction::Kind>{SimAction::Kind::ShowMainWindow}));
  EXPECT_EQ(Control("stop"), "");
  EXPECT_EQ(Kinds(controlActions_), (std::vector<SimAction::Kind>{SimAction::Kind::Stop}));
}

TEST_F(SkypeSimControl, AcceptsFactsAndDelayedActions) {
  EXPECT_EQ(Control("contact zed ONLINE Zed Zulu"), "");
  // The simulator adds echo123 by itself; a contact given at run time joins the list like one from
  // the scenario.
  EXPECT_EQ(Reply("SEARCH FRIENDS"), "USERS echo123, alice, bob, zed");
  EXPECT_EQ(Control("at 2 chat-message zed hi", 1000), "");
  EXPECT_TRUE(controlTexts_.empty());
  const std::vector<std::string> message = Tick(3000);
  ASSERT_EQ(message.size(), 2u);
  EXPECT_EQ(message[1], "MESSAGE 101 STATUS RECEIVED");
}

TEST_F(SkypeSimControl, RefusesWhatItCannotDo) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"", "empty control command"},
      {"frobnicate", "unknown action 'frobnicate'"},
      {"presence nobody AWAY", "unknown user 'nobody'"},
      {"hangup alice", "no call with alice"},
      {"accept alice", "alice has no contact request waiting"},
      {"at soon logout", "usage: at <seconds> <action>"},
      {"contact bad,name ONLINE", "'bad,name' is not a Skype name"},
  };
  for (const Case& c : cases) {
    // Only a part of the message has to match. A line accepted by mistake leaves the error empty,
    // so nothing is found in it and the case fails too.
    EXPECT_NE(Control(c.line).find(c.error), std::string::npos) << c.line;
  }
}

TEST_F(SkypeSimControl, LogsEveryCommandAndControlOnOneLine) {
  Send("GET USERSTATUS", 1234);
  Control("presence alice AWAY", 2000);
  Control("frobnicate", 3000);
  // Line breaks and tabs inside a command are written as escapes, because the log uses a real tab
  // after the time and a real line break after each entry.
  Send("SET PROFILE ABOUT 一行目\r\n二行目\t終", 4000);
  EXPECT_EQ(log_.str(),
            "1234\tGET USERSTATUS\n"
            "2000\tCONTROL presence alice AWAY\n"
            "3000\tCONTROL frobnicate\n"
            "3000\tCONTROL ERROR unknown action 'frobnicate'\n"
            "4000\tSET PROFILE ABOUT 一行目\\r\\n二行目\\x09終\n");
}

TEST_F(SkypeSimControl, TracesBothDirections) {
  std::ostringstream trace;
  sim_->SetTrace(&trace);
  Send("PING", 7);
  EXPECT_EQ(trace.str(), "7\t-> PING\n7\t<- PONG\n");
}

TEST_F(SkypeSimControl, NoiseSlipsUnrelatedNoticesInBetween) {
  Start(std::string(kWorld) + "noise on\n");
  Control("incoming-call alice");
  // The call starts at 0, so its duration n falls due at n * 1000. This SET is also the first
  // request counted for the noise; control lines do not count.
  Reply("SET CALL 101 STATUS INPROGRESS", 0);
  // Every second of a call its duration.
  EXPECT_EQ(Tick(1000), (std::vector<std::string>{"CALL 101 DURATION 1"}));
  // The second request, so PONG comes alone; the next PING is the third and gets the notice first,
  // with 1500 ms told as 1 whole second.
  EXPECT_EQ(Send("PING", 1500), (std::vector<std::string>{"PONG"}));
  // Every third request: a notice about something else comes first.
  EXPECT_EQ(Send("PING", 1500), (std::vector<std::string>{"CALL 101 DURATION 1", "PONG"}));
  EXPECT_EQ(Tick(2000), (std::vector<std::string>{"CALL 101 DURATION 2"}));
  EXPECT_EQ(Control("noise off", 2000), "");
  EXPECT_TRUE(Tick(10000).empty());
  EXPECT_EQ(Send("PING", 10000), (std::vector<std::string>{"PONG"}));
}

}  // namespace
}  // namespace parlino::skypesim::testing

namespace parlino::skypesim::testing {
namespace {

// A dropped command is logged but never answered; other commands are answered as before.
TEST(SkypeSimDrop, DroppedCommandsGetNoReply) {
  Simulator sim(MustLoad("me taro\nuser jiro ONLINE Jiro\n"), kEpoch);
  sim.OnDiscover(0);
  SimActions actions;
  std::string error;
  ASSERT_TRUE(sim.OnControl("drop SEARCH USERS", 0, actions, error)) << error;
  // The dropped text is compared with the start of the command, without regard to ASCII case, so
  // further words such as the name do not matter.
  EXPECT_TRUE(Texts(sim.OnCommand("search users jiro", 10)).empty());
  EXPECT_EQ(Texts(sim.OnCommand("SEARCH FRIENDS", 20)),
            (std::vector<std::string>{"USERS echo123"}));
  EXPECT_EQ(Texts(sim.OnCommand("GET USER jiro FULLNAME", 30)),
            (std::vector<std::string>{"USER jiro FULLNAME Jiro"}));
  EXPECT_FALSE(sim.OnControl("drop", 40, actions, error));
}

// A slow command is answered that much later, from the timer; a refused one with Skype's error
// for what it does not know. Other commands are answered at once, as before.
TEST(SkypeSimSlowAndRefuse, SlowCommandsAnswerLaterRefusedOnesWithAnError) {
  Simulator sim(MustLoad("me taro\nuser jiro ONLINE Jiro\nprofile CITY 大阪\n"), kEpoch);
  sim.OnDiscover(0);
  SimActions actions;
  std::string error;
  ASSERT_TRUE(sim.OnControl("slow 10 SEARCH USERS", 0, actions, error)) << error;
  // A bare number means seconds, the ending ms milliseconds: 10 becomes 10000 and 2500ms stays
  // 2500.
  ASSERT_TRUE(sim.OnControl("slow 2500ms get user jiro", 0, actions, error)) << error;
  ASSERT_TRUE(sim.OnControl("refuse GET PROFILE CITY", 0, actions, error)) << error;
  ASSERT_TRUE(sim.OnControl("refuse set profile about", 0, actions, error)) << error;
  EXPECT_TRUE(Texts(sim.OnCommand("SEARCH USERS jiro", 100)).empty());
  EXPECT_TRUE(Texts(sim.OnCommand("GET USER jiro FULLNAME", 200)).empty());
  EXPECT_EQ(Texts(sim.OnCommand("GET USER echo123 FULLNAME", 300)),
            (std::vector<std::string>{"USER echo123 FULLNAME Echo / Sound Test Service"}));
  // CITY has a value in the scenario, so this error can come only from the refusal.
  EXPECT_EQ(Texts(sim.OnCommand("GET PROFILE CITY", 400)),
            (std::vector<std::string>{"ERROR 7 GET: invalid WHAT"}));
  EXPECT_EQ(Texts(sim.OnCommand("SET PROFILE ABOUT x", 400)),
            (std::vector<std::string>{"ERROR 18 SET: invalid WHAT"}));
  EXPECT_EQ(Texts(sim.OnCommand("SET PROFILE CITY 京都", 400)),
            (std::vector<std::string>{"PROFILE CITY 京都"}));
  EXPECT_TRUE(Texts(sim.Tick(2699)).empty());
  // Each delay runs from its own command: 200 + 2500 = 2700 and 100 + 10000 = 10100, so the later
  // command is answered first.
  EXPECT_EQ(Texts(sim.Tick(2700)), (std::vector<std::string>{"USER jiro FULLNAME Jiro"}));
  EXPECT_TRUE(Texts(sim.Tick(10099)).empty());
  EXPECT_EQ(Texts(sim.Tick(10100)), (std::vector<std::string>{"USERS jiro"}));
  EXPECT_FALSE(sim.OnControl("slow 61 SEARCH USERS", 0, actions, error));
  EXPECT_FALSE(sim.OnControl("slow 3", 0, actions, error));
  EXPECT_FALSE(sim.OnControl("refuse", 0, actions, error));
}

}  // namespace
}  // namespace parlino::skypesim::testing
