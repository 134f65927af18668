// Calls against a Skype that says no, says BUSY, or moves a call on while Parlino still asks
// about it: what is sent, shown and said, through the real link and the main window's dispatch.
#include <algorithm>
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

constexpr const char* kHistoryOut = "C:\\Parlino\\HistoryOut.log";
constexpr const char* kUnrecognised = "ERROR 92 CALL: Unrecognised identity";
constexpr int kCallButton = 1053;
constexpr int kCallStatus = 1137;
constexpr int kCountWaitTimer = 20;

using Texts = std::vector<std::string>;

class CallPeerTest : public MainDlgTest {
 protected:
  void SetUp() override {
    StartAttached();
    SkypeLink& link = *dlg.Link();
    link.friendList = {"hanako", "alice", "bob"};
    link.friends["hanako"] = Contact("佐藤 花子", "ONLINE");
    link.friends["alice"] = Contact("Alice Liddell", "AWAY");
    link.friends["bob"] = Contact("Bob", "ONLINE");
  }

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
      EXPECT_EQ(surface.Text(kCallButton), "通話終了(&F)") << "until Skype answers";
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

    Skype("CALL 31 STATUS ROUTING");  // placed in Skype's own window
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(dlg.callTable["ghost"].callId, "0");
    EXPECT_EQ(dlg.currentPartner, "ghost");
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
  EXPECT_TRUE(Sent().empty()) << "no leg of a refused conference";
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
    EXPECT_EQ(dlg.callTable["alice"].state, c.state);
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
    const std::string call = "CALL " + std::to_string(placed++);
    Skype({call + " STATUS ROUTING", call + " STATUS FINISHED"});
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
  Skype({"CALL 101 STATUS ROUTING", "CALL 101 STATUS RINGING"});
  Clear();
  Skype("CALL 101 STATUS BUSY");
  EXPECT_EQ(surface.Text(kCallStatus), "話し中");
  EXPECT_EQ(Spoken(), Texts{"相手は話し中です"});
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001:保留(&H):off 1002::off");
  EXPECT_EQ(dlg.callTable["hanako"].callId, "0");

  dlg.Settings()->ViewMode = 1;
  SetUpConference({"alice", "bob"});
  const std::string groupKey = dlg.callTable["alice"].groupKey;
  Press(kCallButton);
  Skype({"CALL 21 STATUS ROUTING", "CALL 21 PARTNER_HANDLE alice", "CALL 22 STATUS ROUTING",
         "CALL 22 PARTNER_HANDLE bob", "CALL 21 STATUS INPROGRESS"});
  Clear();
  Skype("CALL 22 STATUS BUSY");
  EXPECT_EQ(Spoken(), Texts{"Bob は話し中です"});
  EXPECT_EQ(dlg.callTable["bob"].state, 0);
  EXPECT_EQ(dlg.callTable["bob"].groupKey, "0");
  EXPECT_EQ(dlg.groupTable[groupKey].memberCount, 1);
  Skype("CALL 21 STATUS FINISHED");
  EXPECT_EQ(dlg.groupTable[groupKey].active, 0) << "the conference is found over";
  EXPECT_EQ(dlg.Link()->conferenceActive, 0);
  for (const auto& [key, entry] : dlg.callTable)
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
    ASSERT_EQ(dlg.callTable["alice"].state, 10);
    Open(*factory.incomingCalls);
    factory.TakeCalls();
    Skype("CALL " + callId + " STATUS " + word);
    EXPECT_NE(dlg.callTable["alice"].state, 10);
    const DialogLog calls = factory.TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "incomingCalls.Fill"), 1)
        << ::testing::PrintToString(calls);
    Skype("CALL " + callId + " STATUS FINISHED");
    fake.dialogs.Destroy(*factory.incomingCalls);
    Clear();
  }
}

}  // namespace
}  // namespace parlino::testing
