// Calls against a Skype that says no, says BUSY, or moves a call on while Parlino still asks
// about it: what is sent, shown and said, through the real link and the main window's dispatch.
#include <algorithm>
#include <string>
#include <vector>

#include "calltable/call_probes.h"
#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

constexpr const char* kUnrecognised = "ERROR 92 CALL: Unrecognised identity";
constexpr int kCallButton = 1053;
constexpr int kCallStatus = 1137;
constexpr int kCountWaitTimer = 20;

using Texts = std::vector<std::string>;

class CallPeerTest : public MainDlgTest {
 protected:
  void SetUp() override { StartWithThreeContacts(); }

  void Press(int id) { dlg.OnCommand(id, false); }

  // A call from alice rings; Skype has answered the type and caller questions.
  void AliceRingsAndIsAskedAbout(const std::string& id = "201") {
    Skype({"CALL " + id + " STATUS RINGING", "CALL " + id + " TYPE INCOMING_P2P",
           "CALL " + id + " PARTNER_HANDLE alice"});
  }
  // The rest of the chain, as far as Skype would take it.
  void AskTheRest(const std::string& id = "201") {
    dlg.OnTimer(kCountWaitTimer);
    Skype({"CALL " + id + " CONF_PARTICIPANTS_COUNT 1",
           "CALL " + id + " PARTNER_DISPNAME Alice Liddell"});
  }
};

// Skype refuses the CALL, inside the send or after it: the pending call ends at once, and a call
// placed later in Skype's own window is not taken for it.
TEST_F(CallPeerTest, ARefusedCallEndsAtOnceAndNothingIsSentLaterOnItsBehalf) {
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "refused inside the send" : "refused after the send");
    fake.system.files.erase(kHistoryOut);
    answers.clear();
    ChoosePartner("ghost");
    if (inside)
      Answer("CALL ghost", {kUnrecognised});
    Press(kCallButton);
    if (!inside) {
      EXPECT_EQ(surface.Text(kCallButton), "通話終了(&E)") << "until Skype answers";
      Skype(kUnrecognised);
    }
    EXPECT_EQ(Sent(), Texts{"CALL ghost"});
    EXPECT_EQ(surface.Text(kCallStatus), "呼び出し失敗");
    EXPECT_EQ(Spoken(), Texts{"呼び出しに失敗しました"});
    EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001::off 1002::off");
    EXPECT_EQ(dlg.Link()->pendingCall.active, 0);

    // A second press calls again rather than storing a hang-up.
    answers.clear();
    Press(kCallButton);
    EXPECT_EQ(Sent(), Texts{"CALL ghost"});
    Skype(kUnrecognised);
    Clear();

    // Placed in Skype's own window: learned as a call of its own.
    const std::string call = inside ? "31" : "32";
    Skype("CALL " + call + " STATUS ROUTING");
    EXPECT_EQ(Sent(), Texts{"GET CALL " + call + " PARTNER_HANDLE"});
    EXPECT_EQ(dlg.Book().Call("ghost").callId, "0");
    EXPECT_EQ(dlg.currentPartner, "ghost");
    dlg.CallHistoryWriter()->WaitUntilWritten();
    EXPECT_EQ(fake.system.files.count(kHistoryOut), 0u);
  }
}

TEST_F(CallPeerTest, ARefusedConferenceCallGoesBackToItsStartForm) {
  SetUpConference({"alice", "ghost"});
  Answer("CALL alice, ghost", {kUnrecognised});
  Clear();
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"CALL alice, ghost"});
  EXPECT_EQ(surface.Text(kCallStatus), "呼び出し失敗");
  EXPECT_EQ(Spoken(), Texts{"呼び出しに失敗しました"});
  EXPECT_EQ(surface.Text(kCallButton), "会議開始(&G)");
  EXPECT_EQ(dlg.callButtonStarts, 1);
  EXPECT_EQ(dlg.Link()->conferenceActive, 0);
  Skype("CALL 41 STATUS ROUTING");
  EXPECT_EQ(Sent(), Texts{"GET CALL 41 PARTNER_HANDLE"}) << "a call of its own, no leg";
}

// The caller gives up, or the call is answered in Skype's own window, between two of Parlino's
// questions: the chain stops there and nothing comes back as ringing.
TEST_F(CallPeerTest, TheRingingChainStopsWhenTheCallMovesOnMidQuestion) {
  struct Case {
    const char* what;
    std::string id;
    std::string word;  // Skype's notice after the caller was asked for
    int state;         // alice's state at the end
    bool answered;     // she is the call shown
  };
  const std::vector<Case> cases = {
      {"missed", "201", "MISSED", 0, false},
      {"refused in Skype's window", "202", "REFUSED", 0, false},
      {"answered in Skype's window", "203", "INPROGRESS", 1, true},
  };
  int placed = 301;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AliceRingsAndIsAskedAbout(c.id);
    Clear();
    Skype("CALL " + c.id + " STATUS " + c.word);
    AskTheRest(c.id);
    EXPECT_TRUE(Sent().empty()) << "no count nor name asked for a call that no longer rings";
    EXPECT_EQ(dlg.Book().Call("alice").state, c.state);
    EXPECT_EQ(dlg.currentPartner == "alice", c.answered) << dlg.currentPartner;
    if (c.answered) {
      EXPECT_EQ(surface.Text(1135), "Alice Liddell");
    }
    EXPECT_TRUE(factory.TakeCalls().empty()) << "the incoming list is not opened";
    EXPECT_EQ(EnabledItems({32865}), std::vector<int>{}) << "no call waits to be answered";
    // The line is free again once the answered call ended.
    Skype("CALL " + c.id + " STATUS FINISHED");
    Clear();
    ChoosePartner("hanako");
    Press(kCallButton);
    EXPECT_EQ(Sent(), Texts{"CALL hanako"}) << "no CA003 after the call ended";
    const std::string id = std::to_string(placed++);
    SkypeRoutes(id, "hanako");
    Skype("CALL " + id + " STATUS FINISHED");
    Clear();
  }
}

// The caller gave up before Skype had even answered the first question.
TEST_F(CallPeerTest, ACallMissedBeforeItsTypeWasKnownIsNotAskedAboutFurther) {
  Skype("CALL 201 STATUS RINGING");
  EXPECT_EQ(Sent(), Texts{"GET CALL 201 TYPE"});
  Skype({"CALL 201 STATUS MISSED", "CALL 201 TYPE INCOMING_P2P"});
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(dlg.Link()->incomingCalls.count("201"), 0u);
}

// A one-to-one call to a busy callee ends with its own words; a busy invitee leaves the
// conference, and the conference is over once every leg has ended.
TEST_F(CallPeerTest, BusyEndsTheCallOrTheLegAndSaysWhy) {
  ChoosePartner("hanako");
  dlg.Link()->PlaceCall("hanako");
  SkypeRoutes("101", "hanako");
  Skype("CALL 101 STATUS RINGING");
  Clear();
  Skype("CALL 101 STATUS BUSY");
  EXPECT_EQ(surface.Text(kCallStatus), "話し中");
  EXPECT_EQ(Spoken(), Texts{"相手は話し中です"});
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001:保留(&O):off 1002::off");
  EXPECT_EQ(dlg.Book().Call("hanako").callId, "0");

  dlg.Settings()->ViewMode = 1;
  SetUpConference({"alice", "bob"});
  const std::string groupKey = dlg.BookForTests().Open("alice").groupKey;
  Press(kCallButton);
  Skype({"CALL 21 STATUS ROUTING", "CALL 21 PARTNER_HANDLE alice", "CALL 22 STATUS ROUTING",
         "CALL 22 PARTNER_HANDLE bob", "CALL 21 STATUS INPROGRESS"});
  Clear();
  Skype("CALL 22 STATUS BUSY");
  EXPECT_EQ(Spoken(), Texts{"Bob は話し中です"});
  EXPECT_EQ(dlg.Book().Call("bob").state, 0);
  EXPECT_FALSE(HasGroupKey(dlg.Book().Call("bob")));
  EXPECT_EQ(dlg.Book().Group(groupKey).memberCount, 1);
  Skype("CALL 21 STATUS FINISHED");
  EXPECT_EQ(dlg.Book().Group(groupKey).active, 0) << "the conference is found over";
  EXPECT_EQ(dlg.Link()->conferenceActive, 0);
  for (const auto& [key, entry] : dlg.Book().Calls())
    EXPECT_EQ(entry.state, 0) << key;
}

// The open incoming list follows every change of a call that rang here.
TEST_F(CallPeerTest, TheOpenIncomingListFollowsEveryRingingCallsChange) {
  int id = 201;
  for (const char* word : {"INPROGRESS", "FINISHED", "REFUSED", "MISSED", "BUSY"}) {
    SCOPED_TRACE(word);
    const std::string callId = std::to_string(id++);
    AliceRingsAndIsAskedAbout(callId);
    AskTheRest(callId);
    ASSERT_EQ(dlg.Book().Call("alice").state, 10);
    Open(*factory.incomingCalls);
    factory.TakeCalls();
    Skype("CALL " + callId + " STATUS " + word);
    EXPECT_NE(dlg.Book().Call("alice").state, 10);
    const DialogLog calls = factory.TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "incomingCalls.Fill"), 1)
        << ::testing::PrintToString(calls);
    Skype("CALL " + callId + " STATUS FINISHED");
    fake.dialogs.Destroy(*factory.incomingCalls);
    Clear();
  }
}

// --- Calls that overlap: the user's own call and calls ringing in at the same time ---

// While Skype has not yet answered a CALL (posted: no ROUTING yet), another partner shown in the
// window cannot be called, nor a conference set up: the first call's ROUTING would be taken for
// the second.
TEST_F(CallPeerTest, NoSecondCallWhileTheFirstAwaitsSkypesAnswer) {
  ChoosePartner("alice");
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"CALL alice"});
  ChoosePartner("bob");
  Press(kCallButton);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(BoxTexts(),
            Texts{"通話中、着信中は他の人に電話を掛けることはできません。(Error:CA003)"});
  Clear();
  dlg.OnCommand(32817, true);  // 会議参加者の選択
  EXPECT_EQ(BoxTexts(), Texts{"通話中、着信中は会議を開始することはできません。(Error:CO002)"});
  EXPECT_TRUE(factory.TakeCalls().empty()) << "the participant dialog is not shown";

  SkypeRoutes("101", "alice");
  EXPECT_EQ(dlg.Book().Call("alice").callId, "101");
  EXPECT_EQ(dlg.Book().Call("alice").state, 2);
  EXPECT_EQ(dlg.Book().Call("bob").callId, "");
}

// Skype logs out before it answered a CALL: once it is back, the user can call again.
TEST_F(CallPeerTest, ACallSkypeNeverAnsweredDoesNotHoldTheNextOneBack) {
  ChoosePartner("alice");
  Press(kCallButton);
  Skype("CONNSTATUS LOGGEDOUT");
  Attach();
  Skype("USERSTATUS ONLINE");
  Clear();
  ChoosePartner("bob");
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"CALL bob"});
  EXPECT_TRUE(BoxTexts().empty());
  SkypeRoutes("102", "bob");
  EXPECT_EQ(dlg.Book().Call("bob").callId, "102");
}

// A call that rang here and was missed leaves no id in its caller's entry: an end pressed later,
// while the user's own call with the caller is being placed, waits for that call's id.
TEST_F(CallPeerTest, AMissedCallLeavesNoIdBehind) {
  AliceRingsAndIsAskedAbout();
  Skype("CALL 201 STATUS MISSED");
  EXPECT_FALSE(HasCallId(dlg.Book().Call("alice").callId));
  Clear();
  ChoosePartner("alice");
  Press(kCallButton);
  Press(kCallButton);  // ended before Skype gave the call an id
  EXPECT_EQ(Sent(), Texts{"CALL alice"});
  SkypeRoutes("102", "alice");
  EXPECT_EQ(Sent(), (Texts{"GET CALL 102 PARTNER_HANDLE", "SET CALL 102 STATUS FINISHED"}));
}

// The user calls alice while her own call rings in, before or after Parlino learned of it: the
// user's call keeps her entry, and the call ringing in is left to Skype's own window, whatever
// becomes of it there.
TEST_F(CallPeerTest, ACallRingingInFromThePersonBeingCalledLeavesTheUsersCallAlone) {
  struct Case {
    bool routedFirst;
    std::vector<std::string> words;  // what becomes of her call ringing in
  };
  const std::vector<Case> cases = {
      {false, {"INPROGRESS", "ONHOLD", "INPROGRESS", "FINISHED"}},
      {true, {"INPROGRESS", "FINISHED"}},
      {true, {"REFUSED"}},
      {false, {"FAILED"}},
      {true, {"MISSED"}},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words) + (c.routedFirst ? " routed first" : ""));
    const std::string placed = std::to_string(101 + id);
    const std::string ringing = std::to_string(201 + id++);
    ChoosePartner("alice");
    Press(kCallButton);
    if (c.routedFirst)
      SkypeRoutes(placed, "alice");
    AliceRingsAndIsAskedAbout(ringing);
    if (!c.routedFirst)
      SkypeRoutes(placed, "alice");
    AskTheRest(ringing);
    for (const std::string& word : c.words) {
      Skype("CALL " + ringing + " STATUS " + word);
      EXPECT_EQ(dlg.Book().Call("alice").callId, placed) << word;
      EXPECT_EQ(dlg.Book().Call("alice").state, 2) << word;
    }
    EXPECT_EQ(surface.Text(kCallStatus), "接続中");
    EXPECT_TRUE(factory.TakeCalls().empty()) << "her call ringing in is not presented";
    Clear();
    Press(kCallButton);
    EXPECT_EQ(Sent(), Texts{"SET CALL " + placed + " STATUS FINISHED"});
    Skype("CALL " + placed + " STATUS FINISHED");
    EXPECT_EQ(dlg.Book().Call("alice").state, 0);
    Clear();
  }
}

// Her call, answered in Skype's own window before Parlino learned its caller, is not learned as a
// running call into the entry of the user's own call with her.
TEST_F(CallPeerTest, ACallAnsweredInSkypeIsNotLearnedIntoTheUsersOwnCallWithTheCaller) {
  Skype({"CALL 201 STATUS RINGING", "CALL 201 TYPE INCOMING_P2P"});
  ChoosePartner("alice");
  Press(kCallButton);
  Answer("GET CALL 101 PARTNER_HANDLE", {"CALL 101 PARTNER_HANDLE alice"});
  Skype({"CALL 201 STATUS INPROGRESS", "CALL 101 STATUS ROUTING"});
  Answer("GET CALL 201 PARTNER_HANDLE", {"CALL 201 PARTNER_HANDLE alice"});
  Clear();
  Skype("CALL 201 PARTNER_HANDLE alice");
  EXPECT_EQ(Sent(), Texts{"GET CALL 201 PARTNER_HANDLE"}) << "no further question about it";
  EXPECT_EQ(dlg.Book().Call("alice").callId, "101");
  EXPECT_EQ(dlg.Book().Call("alice").state, 2);
}

// The user's own call with alice took her entry while her call ringing in was being asked
// about, and ended; her call is then answered in Skype's own window: the entry is that call's.
TEST_F(CallPeerTest, ACallAnsweredElsewhereAfterTheUsersOwnCallWithTheCallerEndedIsTheEntrys) {
  AliceRingsAndIsAskedAbout();
  ChoosePartner("alice");
  Press(kCallButton);
  SkypeRoutes("101", "alice");
  Press(kCallButton);
  Skype({"CALL 101 STATUS FINISHED", "CALL 201 STATUS INPROGRESS"});
  EXPECT_EQ(dlg.Book().Call("alice").callId, "201");
  EXPECT_EQ(dlg.Book().Call("alice").state, 1);
  Clear();
  dlg.OnCommand(1001, false);  // 保留
  EXPECT_EQ(Sent(), Texts{"SET CALL 201 STATUS ONHOLD"});
}

// A conference rings in from alice with bob and carol; the participant count is known.
class ConferenceRingsInTest : public CallPeerTest {
 protected:
  void ConferenceRingsIn() {
    AliceRingsAndIsAskedAbout();
    dlg.OnTimer(kCountWaitTimer);
    Clear();
    Skype("CALL 201 CONF_PARTICIPANTS_COUNT 3");
    EXPECT_EQ(Sent(), (Texts{"GET CALL 201 CONF_PARTICIPANT 0", "GET CALL 201 CONF_PARTICIPANT 1",
                             "GET CALL 201 CONF_PARTICIPANT 2"}));
  }
  void ParticipantsAnswer() {
    Skype({"CALL 201 CONF_PARTICIPANT 0 alice INCOMING_P2P RINGING Alice Liddell",
           "CALL 201 CONF_PARTICIPANT 1 bob INCOMING_P2P INPROGRESS Bob",
           "CALL 201 CONF_PARTICIPANT 2 carol INCOMING_P2P INPROGRESS Carol"});
  }
};

// The user calls alice while her conference rings in unseen, and that call fails; the count of
// the conference then makes her entry the conference's. The call button still calls alice alone:
// her conference ringing in is no conference the user prepared.
TEST_F(ConferenceRingsInTest, TheCallButtonCallsThePersonWhoseConferenceRingsIn) {
  AliceRingsAndIsAskedAbout();
  ChoosePartner("alice");
  Press(kCallButton);
  SkypeRoutes("101", "alice");
  Skype("CALL 101 STATUS FAILED");
  dlg.OnTimer(kCountWaitTimer);
  Skype("CALL 201 CONF_PARTICIPANTS_COUNT 3");
  Clear();
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"CALL alice"});
  EXPECT_EQ(dlg.Link()->pendingCall.active, 1);
  EXPECT_EQ(dlg.Link()->pendingConference.active, 0);
  ParticipantsAnswer();
  SkypeRoutes("102", "alice");
  EXPECT_EQ(dlg.Book().Call("alice").callId, "102");
  EXPECT_EQ(dlg.Book().Call("alice").isConference, 0);
  EXPECT_EQ(surface.Text(kCallButton), "通話終了(&E)");
}

// The user calls alice while her conference's participants are asked for, and Skype refuses the
// question about the first: once the wait for the answers is over, the conference is not
// presented in the entry of the user's own call with her (it is left to Skype's own window, as
// her own reply would have left it).
TEST_F(ConferenceRingsInTest, TheWaitForTheAnswersLeavesTheHostsEntryToTheUsersOwnCall) {
  ConferenceRingsIn();
  ChoosePartner("alice");
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"CALL alice"});
  Skype({"ERROR 71 Invalid conference participant NO",
         "CALL 201 CONF_PARTICIPANT 1 bob INCOMING_P2P INPROGRESS Bob",
         "CALL 201 CONF_PARTICIPANT 2 carol INCOMING_P2P INPROGRESS Carol"});
  factory.TakeCalls();
  dlg.OnTimer(15);  // the wait for the answers is over
  EXPECT_TRUE(factory.TakeCalls().empty()) << "nothing presented";
  EXPECT_NE(dlg.Book().Call("alice").state, call_state::kIncoming);
  SkypeRoutes("101", "alice");
  EXPECT_EQ(dlg.Book().Call("alice").callId, "101");
  EXPECT_EQ(dlg.Book().Call("alice").state, call_state::kConnecting);
}

// The poll asks again for the caller of a conference ringing in that was left aside once; its
// answer comes after the conference was presented, and changes nothing.
TEST_F(ConferenceRingsInTest, ALateSecondAnswerAboutTheCallerLeavesThePresentedConference) {
  ConferenceRingsIn();
  ParticipantsAnswer();
  ASSERT_EQ(dlg.Book().Call("alice").state, call_state::kIncoming);
  const std::string groupKey = dlg.Book().Call("alice").groupKey;
  Clear();
  Skype("CALL 201 PARTNER_HANDLE alice");
  EXPECT_EQ(dlg.Book().Call("alice").state, call_state::kIncoming);
  EXPECT_EQ(dlg.Book().Call("alice").isConference, 1);
  EXPECT_EQ(dlg.Book().Call("alice").groupKey, groupKey);
  EXPECT_TRUE(Sent().empty());
  Skype("CALL 201 STATUS REFUSED");
  EXPECT_EQ(dlg.Book().Call("bob").state, call_state::kIdle);
  EXPECT_EQ(dlg.Book().Call("carol").state, call_state::kIdle);
}

// Hung up before its participants were told: the caller's entry ends; no other partner's group
// is taken for the conference's.
TEST_F(ConferenceRingsInTest, EndedWhileItsParticipantsAreAskedFor) {
  ChoosePartner("hanako");  // prepared meanwhile: takes the next group
  const std::string hanakoGroup = dlg.BookForTests().Open("hanako").groupKey;
  ConferenceRingsIn();
  Skype("CALL 201 STATUS FINISHED");
  EXPECT_EQ(dlg.Book().Call("alice").state, 0);
  EXPECT_FALSE(HasCallId(dlg.Book().Call("alice").callId));
  EXPECT_EQ(dlg.Book().Calls().count(""), 0u);
  EXPECT_EQ(dlg.Book().Call("hanako").groupKey, hanakoGroup);
  EXPECT_EQ(dlg.Book().Group(hanakoGroup).members[0], "hanako");
}

// Answered in Skype's own window before its participants were told, then hung up: the answered
// call has a group of its own, not the one of the partner prepared meanwhile, and it ends.
TEST_F(ConferenceRingsInTest, AnsweredInSkypeWhileAnotherPartnerWasPrepared) {
  ConferenceRingsIn();
  ChoosePartner("hanako");
  const std::string hanakoGroup = dlg.BookForTests().Open("hanako").groupKey;
  Skype("CALL 201 STATUS INPROGRESS");
  EXPECT_EQ(dlg.Book().Call("alice").state, 1);
  EXPECT_NE(dlg.Book().Call("alice").groupKey, hanakoGroup);
  // The answered call took the display: the partner prepared and no longer shown is forgotten.
  ASSERT_EQ(dlg.currentPartner, "alice");
  EXPECT_FALSE(dlg.Book().Calls().contains("hanako"));
  Skype("CALL 201 STATUS FINISHED");
  EXPECT_EQ(dlg.Book().Call("alice").state, 0);
}

// The user shows bob, one of the participants (the call status list or the history allow it),
// and the conference is refused in Skype's own window: bob's line is redrawn as idle.
TEST_F(ConferenceRingsInTest, RefusedElsewhereWhileAnotherParticipantIsShown) {
  ConferenceRingsIn();
  ParticipantsAnswer();
  ASSERT_EQ(dlg.Book().Call("alice").state, 10);
  dlg.MakePartnerCurrent("bob");
  EXPECT_EQ(surface.Text(kCallButton), "会議終了(&E)");
  Skype("CALL 201 STATUS REFUSED");
  EXPECT_EQ(dlg.Book().Call("bob").state, 0);
  EXPECT_EQ(surface.Text(kCallButton), "通話開始(&G)");
  EXPECT_EQ(dlg.callButtonStarts, 1);
}

// Bob, a participant of the conference ringing in, is the user's own call (being placed when
// his participant reply came): his entry stays that call, and the conference's end leaves it.
TEST_F(ConferenceRingsInTest, AParticipantsOwnCallOutlivesTheConference) {
  ConferenceRingsIn();
  ChoosePartner("bob");
  Press(kCallButton);
  Clear();
  ParticipantsAnswer();
  SkypeRoutes("102", "bob");
  Skype("CALL 201 STATUS MISSED");
  EXPECT_EQ(dlg.Book().Call("carol").state, 0);
  EXPECT_EQ(dlg.Book().Call("bob").state, 2);
  EXPECT_EQ(dlg.Book().Call("bob").callId, "102");
  EXPECT_EQ(surface.Text(kCallButton), "通話終了(&E)");
  Clear();
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"SET CALL 102 STATUS FINISHED"});
}

// Answered, then hung up while a participant refresh cycle was under way: the cycle's late
// answers do not turn the partner the user prepared meanwhile into a leg of the ended conference.
TEST_F(ConferenceRingsInTest, LateRefreshAnswersAfterTheEndChangeNothing) {
  ConferenceRingsIn();
  ParticipantsAnswer();
  Skype("CALL 201 STATUS INPROGRESS");
  dlg.OnTimer(3);
  Clear();
  Skype("CALL 201 CONF_PARTICIPANTS_COUNT 3");
  ASSERT_EQ(Sent().size(), 3u) << "the cycle asks for every participant";
  Skype("CALL 201 STATUS FINISHED");
  for (const auto& [key, entry] : dlg.Book().Calls())
    EXPECT_EQ(entry.state, 0) << key;
  ChoosePartner("alice");
  const std::string prepared = dlg.BookForTests().Open("alice").groupKey;
  Skype({"CALL 201 CONF_PARTICIPANT 0 alice INCOMING_P2P FINISHED Alice Liddell",
         "CALL 201 CONF_PARTICIPANT 1 bob INCOMING_P2P FINISHED Bob",
         "CALL 201 CONF_PARTICIPANT 2 carol INCOMING_P2P FINISHED Carol"});
  EXPECT_EQ(dlg.Book().Call("alice").groupKey, prepared);
  EXPECT_EQ(dlg.Book().Call("alice").isConference, 0);
  EXPECT_NE(dlg.Book().Call("alice").callId, "201");
  EXPECT_FALSE(HasCallId(dlg.Book().Call("bob").callId));
}

// A conference answered in Skype's own window is learned as a call found running; it ends
// before its participants are told, and the user calls one of them meanwhile: the late answers
// leave the user's call alone.
TEST_F(CallPeerTest, LateParticipantsOfAConferenceFoundRunningLeaveTheUsersCallAlone) {
  Skype({"CALL 201 STATUS RINGING", "CALL 201 TYPE INCOMING_P2P", "CALL 201 STATUS INPROGRESS"});
  Answer("GET CALL 201 PARTNER_HANDLE", {"CALL 201 PARTNER_HANDLE alice"});
  Skype("CALL 201 PARTNER_HANDLE alice");
  Skype({"CALL 201 TYPE INCOMING_P2P", "CALL 201 CONF_PARTICIPANTS_COUNT 3",
         "CALL 201 STATUS FINISHED"});
  ChoosePartner("bob");
  Press(kCallButton);
  Answer("GET CALL 101 PARTNER_HANDLE", {"CALL 101 PARTNER_HANDLE bob"});
  Skype({"CALL 101 STATUS ROUTING",
         "CALL 201 CONF_PARTICIPANT 0 alice INCOMING_P2P FINISHED Alice Liddell",
         "CALL 201 CONF_PARTICIPANT 1 bob INCOMING_P2P FINISHED Bob",
         "CALL 201 CONF_PARTICIPANT 2 hanako INCOMING_P2P FINISHED Hanako"});
  EXPECT_EQ(dlg.Book().Call("bob").callId, "101");
  EXPECT_EQ(dlg.Book().Call("bob").isConference, 0);
  Clear();
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"SET CALL 101 STATUS FINISHED"});
}

// A leg of the user's conference that ended before its partner was known is not brought back
// as connecting by the late answer.
TEST_F(CallPeerTest, AConferenceLegThatEndedIsNotBroughtBackByItsLatePartner) {
  SetUpConference({"alice", "bob"});
  Press(kCallButton);
  Skype({"CALL 21 STATUS ROUTING", "CALL 21 STATUS MISSED"});
  Clear();
  Skype("CALL 21 PARTNER_HANDLE alice");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(dlg.Book().Call("alice").state, 0);
  EXPECT_NE(dlg.Book().Call("alice").callId, "21");
}

// Answered in Skype's own window and hung up before its caller was asked for: the late answer
// does not bring it back as a running call.
TEST_F(CallPeerTest, ACallThatEndedIsNotLearnedAgainFromALateAnswer) {
  Skype({"CALL 201 STATUS RINGING", "CALL 201 TYPE INCOMING_P2P", "CALL 201 STATUS INPROGRESS",
         "CALL 201 PARTNER_HANDLE alice"});
  EXPECT_EQ(Sent(), (Texts{"GET CALL 201 TYPE", "GET CALL 201 PARTNER_HANDLE",
                           "GET CALL 201 PARTNER_HANDLE"}));
  Skype({"CALL 201 STATUS FINISHED", "CALL 201 PARTNER_HANDLE alice"});
  EXPECT_TRUE(Sent().empty());
  EXPECT_NE(dlg.Book().Call("alice").callId, "201");
  ChoosePartner("alice");
  Press(kCallButton);
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"CALL alice"}) << "the end waits for the new call's id";
}

}  // namespace
}  // namespace parlino::testing
