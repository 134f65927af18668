// Calls as Skype really reports them: repeated notices, calls started or answered in Skype's own
// window, calls running before Parlino attached, a call failing before it is placed, conference
// questions Skype will not answer, holds Skype makes itself, refusals by the callee, and calls
// that end where the user does not see them.
#include <string>
#include <vector>

#include "calltable/call_probes.h"
#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;
using Items = std::vector<int>;

constexpr int kCallButton = 1053;
constexpr int kHoldButton = 1001;
constexpr int kCallStatus = 1137;
constexpr int kStatusList = 32841;
constexpr int kIncomingList = 32865;

class SkypeHabitsTest : public MainDlgTest {
 protected:
  void SetUp() override { StartWithThreeContacts(); }

  void Press(int id) { dlg.OnCommand(id, false); }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : dlg.Book().Calls())
      keys.push_back(key);
    return keys;
  }

  // hanako called and connected (call 101).
  void InCallWithHanako() {
    ChoosePartner("hanako");
    Press(kCallButton);
    AnswerPartner("101", "hanako");
    Skype({"CALL 101 STATUS ROUTING", "CALL 101 STATUS RINGING", "CALL 101 STATUS INPROGRESS"});
    Clear();
  }

  // Skype answers the questions of the chain that learns a running call, inside their sends.
  void SkypeAnswersAbout(const std::string& id, const std::string& partner, const std::string& type,
                         const std::string& status) {
    const std::string call = "CALL " + id;
    Answer("GET " + call + " PARTNER_HANDLE", {call + " PARTNER_HANDLE " + partner});
    Answer("GET " + call + " TYPE", {call + " TYPE " + type});
    Answer("GET " + call + " CONF_PARTICIPANTS_COUNT", {call + " CONF_PARTICIPANTS_COUNT 1"});
    Answer("GET " + call + " PARTNER_DISPNAME", {call + " PARTNER_DISPNAME "});
    Answer("GET " + call + " CONF_ID", {call + " CONF_ID 0"});
    Answer("GET " + call + " VIDEO_STATUS", {call + " VIDEO_STATUS VIDEO_NONE"});
    Answer("GET " + call + " STATUS", {call + " STATUS " + status});
  }
};

// Skype repeats notices: a call ringing here that rings again stays an incoming call that can be
// answered; a repeated ROUTING, RINGING, hold or end changes nothing and is said once.
TEST_F(SkypeHabitsTest, RepeatedNoticesChangeNothingAndAreSaidOnce) {
  AliceRingsIn();
  Clear();
  Skype("CALL 201 STATUS RINGING");
  EXPECT_EQ(dlg.Book().Call("alice").state, call_state::kIncoming);
  EXPECT_EQ(EnabledItems({kStatusList, kIncomingList}), Items{kIncomingList});
  EXPECT_TRUE(factory.TakeCalls().empty()) << "the incoming list keeps it";
  Skype("CALL 201 STATUS INPROGRESS");
  EXPECT_EQ(dlg.Book().Call("alice").state, call_state::kInProgress);
  EXPECT_EQ(dlg.currentPartner, "alice");
  EXPECT_EQ(Spoken(), Texts{"Alice Liddellさんと通話中です"});
  Skype("CALL 201 STATUS FINISHED");
  Clear();

  ChoosePartner("hanako");
  Press(kCallButton);
  AnswerPartner("101", "hanako");
  Skype({"CALL 101 STATUS ROUTING", "CALL 101 STATUS ROUTING", "CALL 101 STATUS ROUTING",
         "CALL 101 STATUS RINGING", "CALL 101 STATUS RINGING", "CALL 101 STATUS INPROGRESS",
         "CALL 101 STATUS INPROGRESS"});
  EXPECT_EQ(Spoken(), (Texts{"呼び出しています", "佐藤 花子さんと通話中です"}));
  Clear();
  Press(kHoldButton);
  Skype("CALL 101 STATUS ONHOLD");
  EXPECT_FALSE(Spoken().empty());
  Skype("CALL 101 STATUS ONHOLD");
  EXPECT_TRUE(Spoken().empty());
  EXPECT_EQ(dlg.Book().Call("hanako").state, call_state::kHeldByUs);
  Skype("CALL 101 STATUS INPROGRESS");
  Spoken();
  Press(kCallButton);
  Skype({"CALL 101 STATUS FINISHED", "CALL 101 STATUS FINISHED"});
  EXPECT_EQ(Spoken(), Texts{"通話が終了しました"});
  EXPECT_EQ(dlg.Book().Call("hanako").state, call_state::kIdle);
}

// A call started in Skype's own window is learned: listed, shown when chosen, ended and held by
// the main window's buttons.
TEST_F(SkypeHabitsTest, ACallStartedInSkypesWindowIsLearnedAndCanBeEnded) {
  SkypeAnswersAbout("301", "bob", "OUTGOING_P2P", "RINGING");
  Skype("CALL 301 STATUS ROUTING");
  const Texts asked = Sent();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), "GET CALL 301 PARTNER_HANDLE");
  EXPECT_EQ(dlg.Book().Call("bob").callId, "301");
  EXPECT_EQ(dlg.Book().Call("bob").state, call_state::kRinging);
  EXPECT_EQ(EnabledItems({kStatusList}), Items{kStatusList});
  Skype("CALL 301 STATUS INPROGRESS");
  EXPECT_EQ(dlg.Book().Call("bob").state, call_state::kInProgress);

  dlg.MakePartnerCurrent("bob");
  EXPECT_EQ(surface.Text(kCallStatus), "通話中");
  Clear();
  Press(kHoldButton);
  EXPECT_EQ(Sent(), Texts{"SET CALL 301 STATUS ONHOLD"});
  Skype("CALL 301 STATUS ONHOLD");
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"SET CALL 301 STATUS FINISHED"});
}

// A call placed in Skype's own window while the user's CALL waits for its answer routes first,
// inside the CALL's send or after it: it is learned as a call of its own, and the user's call is
// the one with the person called, wherever its answer comes. Nothing of the one is written,
// shown or ended as the other's.
TEST_F(SkypeHabitsTest, ACallFromSkypesWindowWhileTheUsersCallWaitsIsNotTakenForIt) {
  for (const bool insideTheSend : {true, false}) {
    SCOPED_TRACE(insideTheSend ? "inside the CALL's send" : "after it");
    const std::string window = insideTheSend ? "301" : "302";
    const std::string own = insideTheSend ? "101" : "102";
    answers.clear();
    SkypeAnswersAbout(window, "bob", "OUTGOING_P2P", "ROUTING");
    AnswerPartner(own, "hanako");
    if (insideTheSend)
      Answer("CALL hanako", {"CALL " + window + " STATUS ROUTING"});
    ChoosePartner("hanako");
    Press(kCallButton);
    if (!insideTheSend)
      Skype("CALL " + window + " STATUS ROUTING");
    EXPECT_EQ(dlg.Book().Call("bob").callId, window);
    EXPECT_FALSE(HasCallId(dlg.Book().Call("hanako").callId));
    EXPECT_EQ(dlg.Link()->pendingCall.active, 1) << "the user's call still waits";
    EXPECT_EQ(dlg.currentPartner, "hanako");

    Skype({"CALL " + own + " STATUS UNPLACED", "CALL " + own + " STATUS ROUTING"});
    EXPECT_EQ(dlg.Book().Call("hanako").callId, own);
    EXPECT_EQ(dlg.Book().Call("hanako").state, call_state::kConnecting);
    EXPECT_EQ(dlg.Book().Call("bob").callId, window);
    Clear();
    Press(kCallButton);
    EXPECT_EQ(Sent(), Texts{"SET CALL " + own + " STATUS FINISHED"});
    Skype({"CALL " + own + " STATUS FINISHED", "CALL " + window + " STATUS FINISHED"});
  }
  dlg.CallHistoryWriter()->WaitUntilWritten();
  const std::string history = fake.system.files[kHistoryOut];
  EXPECT_EQ(history.find("bob"), std::string::npos) << history;
  EXPECT_NE(history.find("hanako"), std::string::npos) << history;
}

// Skype's automatic answering (or an answer in its window) before Parlino's first question about
// a call ringing in is answered: the call is learned as running, not lost.
TEST_F(SkypeHabitsTest, ACallAnsweredBeforeItsTypeIsKnownIsLearned) {
  Skype("CALL 201 STATUS RINGING");
  EXPECT_EQ(Sent(), Texts{"GET CALL 201 TYPE"});
  Skype("CALL 201 STATUS INPROGRESS");
  SkypeAnswersAbout("201", "alice", "INCOMING_P2P", "INPROGRESS");
  Skype("CALL 201 TYPE INCOMING_P2P");
  EXPECT_EQ(dlg.Book().Call("alice").callId, "201");
  EXPECT_EQ(dlg.Book().Call("alice").state, call_state::kInProgress);
  EXPECT_EQ(EnabledItems({kStatusList, kIncomingList}), Items{kStatusList});
}

// Calls running or ringing when Parlino attaches, one of them with a telephone number.
TEST_F(SkypeHabitsTest, CallsFoundAtAttachAreListedAndARingingOneIsPresented) {
  SkypeAnswersAbout("11", "+81312345678", "OUTGOING_PSTN", "INPROGRESS");
  Skype("CALLS 11");
  EXPECT_EQ(dlg.Book().Call("+81312345678").state, call_state::kInProgress);
  EXPECT_EQ(EnabledItems({kStatusList}), Items{kStatusList});
  dlg.MakePartnerCurrent("+81312345678");
  Clear();
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"SET CALL 11 STATUS FINISHED"});

  answers.clear();
  SkypeAnswersAbout("12", "alice", "INCOMING_P2P", "RINGING");
  Answer("GET CALL 12 CONF_PARTICIPANTS_COUNT", {"CALL 12 CONF_PARTICIPANTS_COUNT 1"});
  Answer("GET CALL 12 PARTNER_DISPNAME", {"CALL 12 PARTNER_DISPNAME Alice Liddell"});
  Skype("CALLS 12");
  dlg.OnTimer(20);
  EXPECT_EQ(dlg.Book().Call("alice").state, call_state::kIncoming);
  EXPECT_EQ(factory.TakeCalls(), Texts{"incomingCalls.Present"});
  EXPECT_EQ(Spoken(), Texts{"Alice Liddellさんから着信です"});
}

// A telephone number calling in while Parlino attaches rings here as a Skype user's call does.
TEST_F(SkypeHabitsTest, APhoneCallRingingAtAttachIsPresented) {
  SkypeAnswersAbout("13", "+81312345678", "INCOMING_PSTN", "RINGING");
  Skype("CALLS 13");
  dlg.OnTimer(20);
  EXPECT_EQ(dlg.Book().Call("+81312345678").state, call_state::kIncoming);
  EXPECT_EQ(factory.TakeCalls(), Texts{"incomingCalls.Present"});
  EXPECT_EQ(EnabledItems({kStatusList, kIncomingList}), Items{kIncomingList});
}

// The type of a call found at attach belongs to that call: a later call from the same person,
// shown as the partner meanwhile and refused here, is told as refused here, not by the other
// side.
TEST_F(SkypeHabitsTest, ARefusalIsToldByTheCallItEndsNotByAnEarlierCallsType) {
  SkypeAnswersAbout("11", "alice", "OUTGOING_P2P", "INPROGRESS");
  Skype("CALLS 11");
  ASSERT_EQ(dlg.Book().Call("alice").state, call_state::kInProgress);
  dlg.MakePartnerCurrent("alice");
  Skype("CALL 11 STATUS FINISHED");
  answers.clear();
  AliceRingsIn("201");
  ASSERT_EQ(dlg.Book().Call("alice").state, call_state::kIncoming);
  Clear();
  dlg.Link()->EndCall("201", purpose::kRefusedMarker);  // as the incoming call list refuses
  Skype("CALL 201 STATUS REFUSED");
  const Texts spoken = Spoken();
  ASSERT_FALSE(spoken.empty());
  EXPECT_EQ(spoken.back(), "Alice Liddell からの着信を応答拒否しました。");
}

// The five-second poll learns a listed call the book does not hold.
TEST_F(SkypeHabitsTest, ThePollLearnsCallsItDoesNotKnow) {
  dlg.OnTimer(4);
  Sent();
  SkypeAnswersAbout("55", "bob", "INCOMING_P2P", "INPROGRESS");
  Skype("CALLS 55");
  EXPECT_EQ(dlg.Book().Call("bob").callId, "55");
  EXPECT_EQ(dlg.Book().Call("bob").state, call_state::kInProgress);
}

// CALL answered with UNPLACED, then FAILUREREASON and FAILED with no ROUTING between: the pending
// call ends, the failure is shown and said, and the next call goes out.
TEST_F(SkypeHabitsTest, ACallThatFailsBeforeItIsPlacedEndsAndTheNextOneGoesOut) {
  ChoosePartner("alice");
  Answer("CALL alice", {"CALL 216 STATUS UNPLACED"});
  Press(kCallButton);
  EXPECT_EQ(Sent(), (Texts{"CALL alice", "GET CALL 216 PARTNER_HANDLE"}));
  // The failure comes before the answer about the partner: once that tells the call is the
  // user's, the failure is its.
  Skype({"CALL 216 FAILUREREASON 3", "CALL 216 STATUS FAILED"});
  EXPECT_EQ(surface.Text(kCallButton), "通話終了(&E)");
  Skype("CALL 216 PARTNER_HANDLE alice");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(surface.Text(kCallStatus), "呼び出し失敗");
  EXPECT_EQ(Spoken(), Texts{"呼び出しに失敗しました"});
  EXPECT_EQ(surface.Text(kCallButton), "通話開始(&G)");
  EXPECT_EQ(dlg.Link()->pendingCall.active, 0);
  answers.clear();
  Press(kCallButton);
  EXPECT_EQ(Sent(), Texts{"CALL alice"});
  EXPECT_TRUE(BoxTexts().empty());
}

// A conference leg that fails before Skype says whose it is leaves the group as a busy one does.
TEST_F(SkypeHabitsTest, AConferenceLegThatFailsBeforeItsPartnerIsKnownLeavesTheGroup) {
  SetUpConference({"alice", "bob", "hanako"});
  Press(kCallButton);
  Skype({"CALL 21 STATUS ROUTING", "CALL 22 STATUS ROUTING", "CALL 23 STATUS ROUTING"});
  Skype({"CALL 22 PARTNER_HANDLE bob", "CALL 23 STATUS FAILED", "CALL 23 PARTNER_HANDLE hanako"});
  const CallGroup& group = dlg.Book().Group(dlg.Book().Call("alice").groupKey);
  EXPECT_EQ(group.memberCount, 2);
  EXPECT_EQ(group.members[0], "alice");
  EXPECT_EQ(group.members[1], "bob");
  EXPECT_EQ(group.members[2], "");
  EXPECT_EQ(dlg.Book().Call("hanako").state, call_state::kIdle);
}

// A conference ringing in is announced as one, by its host, and again while it rings.
TEST_F(SkypeHabitsTest, AConferenceRingingInIsAnnouncedByItsHost) {
  Skype({"CALL 301 STATUS RINGING", "CALL 301 TYPE INCOMING_P2P", "CALL 301 PARTNER_HANDLE alice"});
  dlg.OnTimer(20);
  Skype("CALL 301 CONF_PARTICIPANTS_COUNT 3");
  Clear();
  Skype({"CALL 301 CONF_PARTICIPANT 0 alice INCOMING_P2P RINGING Alice Liddell",
         "CALL 301 CONF_PARTICIPANT 1 bob INCOMING_P2P INPROGRESS Bob",
         "CALL 301 CONF_PARTICIPANT 2 hanako INCOMING_P2P INPROGRESS 佐藤 花子"});
  EXPECT_EQ(Spoken(), Texts{"Alice Liddellさんから会議の着信です"});
  dlg.OnTimer(14);
  EXPECT_EQ(Spoken(), Texts{"Alice Liddellさんから会議の着信です"});
}

// A participant who leaves a running conference is said by name.
TEST_F(SkypeHabitsTest, AParticipantLeavingARunningConferenceIsSaid) {
  SetUpConference({"alice", "bob", "hanako"});
  Press(kCallButton);
  Skype({"CALL 21 STATUS ROUTING", "CALL 22 STATUS ROUTING", "CALL 23 STATUS ROUTING",
         "CALL 22 PARTNER_HANDLE bob", "CALL 23 PARTNER_HANDLE hanako", "CALL 21 STATUS INPROGRESS",
         "CALL 22 STATUS INPROGRESS", "CALL 23 STATUS INPROGRESS"});
  Clear();
  Skype("CALL 22 STATUS FINISHED");
  EXPECT_EQ(Spoken(), Texts{"Bobさんが会議から抜けました"});
}

// Skype refuses the question about one participant of a conference ringing in: the conference is
// presented with the participants Skype did give.
TEST_F(SkypeHabitsTest, AConferenceRingingInIsPresentedThoughOneParticipantIsRefused) {
  for (const std::string refused : {"0", "1", "2"}) {
    SCOPED_TRACE("participant " + refused + " refused");
    const std::string id = std::to_string(300 + std::stoi(refused));
    const std::string call = "CALL " + id;
    answers.clear();
    Answer("GET " + call + " CONF_PARTICIPANT 0",
           {call + " CONF_PARTICIPANT 0 alice INCOMING_P2P RINGING Alice Liddell"});
    Answer("GET " + call + " CONF_PARTICIPANT 1",
           {call + " CONF_PARTICIPANT 1 bob INCOMING_P2P RINGING Bob"});
    Answer("GET " + call + " CONF_PARTICIPANT 2",
           {call + " CONF_PARTICIPANT 2 hanako INCOMING_P2P RINGING 佐藤 花子"});
    Answer("GET " + call + " CONF_PARTICIPANT " + refused, {"ERROR 71 Invalid call id"});
    Skype({call + " STATUS RINGING", call + " TYPE INCOMING_P2P", call + " PARTNER_HANDLE alice"});
    Clear();
    dlg.OnTimer(20);
    Skype(call + " CONF_PARTICIPANTS_COUNT 3");
    // The last answer presents it; without it (or without the first, which names the owner) the
    // wait for the answers does.
    if (refused != "1")
      dlg.OnTimer(15);
    EXPECT_EQ(dlg.Book().Call("alice").state, call_state::kIncoming);
    EXPECT_EQ(factory.TakeCalls(), Texts{"incomingCalls.Present"});
    Skype(call + " STATUS MISSED");
  }
}

// Skype holds the call in progress itself when the user answers another one in Skype's window:
// it is held here, said so, and the user can resume it.
TEST_F(SkypeHabitsTest, AHoldSkypeMakesForAnotherCallIsHeldHereAndCanBeResumed) {
  InCallWithHanako();
  AliceRingsIn("201");
  Clear();
  Skype({"CALL 101 STATUS ONHOLD", "CALL 201 STATUS INPROGRESS"});
  EXPECT_EQ(dlg.Book().Call("hanako").state, call_state::kHeldByUs);
  EXPECT_EQ(Spoken().front(), "保留状態になりました");
  dlg.MakePartnerCurrent("hanako");
  EXPECT_EQ(surface.Text(kHoldButton), "保留解除(&I)");
  EXPECT_TRUE(surface.IsEnabled(kHoldButton));
  Skype("CALL 201 STATUS FINISHED");  // a held call is resumed once no other call runs
  Clear();
  Press(kHoldButton);
  EXPECT_EQ(Sent(), Texts{"SET CALL 101 STATUS INPROGRESS"});
}

// A held call whose partner hangs up while another call is shown ends aloud.
TEST_F(SkypeHabitsTest, AHeldCallEndingWhileAnotherIsShownIsSaid) {
  InCallWithHanako();
  Press(kHoldButton);
  Skype("CALL 101 STATUS ONHOLD");
  AliceRingsIn("201");
  Skype("CALL 201 STATUS INPROGRESS");
  ASSERT_EQ(dlg.currentPartner, "alice");
  Clear();
  Skype("CALL 101 STATUS FINISHED");
  EXPECT_EQ(Spoken(), Texts{"佐藤 花子さんとの通話が終了しました"});
  EXPECT_EQ(dlg.Book().Call("hanako").state, call_state::kIdle);
  EXPECT_EQ(surface.Text(kCallStatus), "通話中") << "the call shown stays";
}

// Notices about calls the book never held (a call the link never heard of, or one whose partner
// Skype names but Parlino never called) leave the book as it was: no entry for a partner nobody
// chose, none without a name.
TEST_F(SkypeHabitsTest, NoticesAboutCallsTheBookNeverHeldMakeNoEntry) {
  InCallWithHanako();
  const std::vector<std::string> before = Keys();
  const Texts stray{"CALL 4242 STATUS FINISHED", "CALL 4243 VIDEO_SEND_STATUS RUNNING",
                    "CALL 4244 PARTNER_HANDLE stranger", "CALL 4244 STATUS FINISHED",
                    "CALL 4244 VIDEO_SEND_STATUS RUNNING"};
  for (const std::string& text : stray) {
    Skype(text);
    EXPECT_EQ(Keys(), before) << text;
  }
  EXPECT_EQ(dlg.Book().Call("hanako").state, call_state::kInProgress);
}

}  // namespace
}  // namespace parlino::testing

namespace parlino::testing {
namespace {

// Skype answers a command inside its send. The text that answers is handled once the handler
// that sent the command has returned, so no handler runs inside another: the command the answer
// leads to goes out after the first send is over, never inside it.
TEST_F(MainDlgTest, ATextArrivingInsideASendIsHandledAfterTheHandlerThatSent) {
  StartAttached();
  int sending = 0;
  int deepest = 0;
  std::vector<std::string> order;
  const auto answerInside = fake.transport.onSend;
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent& sent) {
    deepest = std::max(deepest, ++sending);
    order.push_back(sent.bytes.substr(0, sent.bytes.find('\0')));
    answerInside(sent);
    --sending;
  };
  Answer("GET CALL 201 TYPE", {"CALL 201 TYPE INCOMING_P2P"});
  Answer("GET CALL 201 PARTNER_HANDLE", {"CALL 201 PARTNER_HANDLE alice"});
  Skype("CALL 201 STATUS RINGING");
  EXPECT_EQ(order, (Texts{"GET CALL 201 TYPE", "GET CALL 201 PARTNER_HANDLE"}));
  EXPECT_EQ(deepest, 1) << "a command went out inside the send of another";
  EXPECT_EQ(dlg.Book().Call("alice").callId, "201") << "the answers were handled";

  // The same for the answer to a command a timer sent.
  order.clear();
  deepest = 0;
  Answer("GET CALL 201 CONF_PARTICIPANTS_COUNT", {"CALL 201 CONF_PARTICIPANTS_COUNT 1"});
  Answer("GET CALL 201 PARTNER_DISPNAME", {"CALL 201 PARTNER_DISPNAME Alice Liddell"});
  dlg.OnTimer(20);
  EXPECT_EQ(order,
            (Texts{"GET CALL 201 CONF_PARTICIPANTS_COUNT", "GET CALL 201 PARTNER_DISPNAME"}));
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(dlg.Book().Call("alice").state, call_state::kIncoming);
}

}  // namespace
}  // namespace parlino::testing
