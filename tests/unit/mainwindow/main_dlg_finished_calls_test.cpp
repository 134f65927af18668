// A long run of calls through the main window: its tables and the link's keep what is live or
// shown, and forget the calls that are over.
#include <algorithm>
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"
#include "mainwindow/table_size_query.h"

namespace parlino::testing {
namespace {

class FinishedCallsTest : public MainDlgTest {
 protected:
  void SetUp() override {
    StartAttached();
    SkypeLink& link = *dlg.Link();
    link.friends["alice"] = Contact("Alice Liddell", "ONLINE");
    link.friends["bob"] = Contact("Bob Smith", "ONLINE");
    link.friends["carol"] = Contact("Carol King", "ONLINE");
    link.friends["keeper"] = Contact("Kate Keeper", "ONLINE");
  }

  // A two-party call from caller rings here, is presented, and is given up or answered in
  // Skype's own window and hung up.
  void CallRingsIn(const std::string& id, const std::string& caller, bool answered) {
    Skype({"CALL " + id + " STATUS RINGING", "CALL " + id + " TYPE INCOMING_P2P",
           "CALL " + id + " PARTNER_HANDLE " + caller});
    dlg.OnTimer(20);
    Skype({"CALL " + id + " CONF_PARTICIPANTS_COUNT 1", "CALL " + id + " PARTNER_DISPNAME Guest"});
    ASSERT_EQ(dlg.Book().Call(caller).state, call_state::kIncoming) << caller;
    if (answered)
      Skype({"CALL " + id + " STATUS INPROGRESS", "CALL " + id + " STATUS FINISHED"});
    else
      Skype("CALL " + id + " STATUS MISSED");
  }

  // This user calls partner, who answers; the call is hung up.
  void CallPlaced(const std::string& id, const std::string& partner) {
    dlg.Link()->PlaceCall(partner);
    AnswerPartner(id, partner);
    Skype({"CALL " + id + " STATUS ROUTING", "CALL " + id + " STATUS INPROGRESS",
           "CALL " + id + " STATUS FINISHED"});
  }

  // A conference of owner with two others rings in under id and is answered.
  void ConferenceAnswered(const std::string& id, const std::string& owner,
                          const std::string& second, const std::string& third) {
    Skype({"CALL " + id + " STATUS RINGING", "CALL " + id + " TYPE INCOMING_P2P",
           "CALL " + id + " PARTNER_HANDLE " + owner});
    dlg.OnTimer(20);
    Skype({"CALL " + id + " CONF_PARTICIPANTS_COUNT 3",
           "CALL " + id + " CONF_PARTICIPANT 0 " + owner + " INCOMING_P2P RINGING O",
           "CALL " + id + " CONF_PARTICIPANT 1 " + second + " INCOMING_P2P INPROGRESS S",
           "CALL " + id + " CONF_PARTICIPANT 2 " + third + " INCOMING_P2P INPROGRESS T",
           "CALL " + id + " STATUS INPROGRESS"});
  }

  // A day's calls: each round one call given up, one answered, one placed, and every tenth a
  // conference; every caller and partner is someone new.
  void PlayDay(int rounds) {
    for (int round = 0; round < rounds; ++round) {
      const std::string n = std::to_string(round);
      const int id = 1000 + round * 10;
      CallRingsIn(std::to_string(id), "missed" + n, false);
      CallRingsIn(std::to_string(id + 1), "caller" + n, true);
      CallPlaced(std::to_string(id + 2), "callee" + n);
      if (round % 10 == 0) {
        const std::string conf = std::to_string(id + 3);
        ConferenceAnswered(conf, "owner" + n, "second" + n, "third" + n);
        Skype("CALL " + conf + " STATUS FINISHED");
      }
    }
  }
};

TEST_F(FinishedCallsTest, ADayOfCallsLeavesTheTablesBoundedAndWhatIsLiveInThem) {
  // Live all day: a call this user holds and a conference that was answered.
  dlg.Link()->PlaceCall("keeper");
  AnswerPartner("5", "keeper");
  Skype({"CALL 5 STATUS ROUTING", "CALL 5 STATUS INPROGRESS"});
  dlg.Link()->HoldCall("5");
  Skype("CALL 5 STATUS ONHOLD");
  ASSERT_EQ(dlg.Book().Call("keeper").state, call_state::kHeldByUs);
  ConferenceAnswered("7", "alice", "bob", "carol");
  const std::string conferenceGroup = dlg.BookForTests().Open("alice").groupKey;
  ASSERT_EQ(dlg.Book().Group(conferenceGroup).memberCount, 3);

  PlayDay(300);

  // keeper, the conference's three, the partner shown and "no partner".
  EXPECT_LE(dlg.Book().Calls().size(), 6u);
  EXPECT_LE(dlg.Book().Groups().size(), 3u);  // keeper's, the conference's, the next key's
  EXPECT_LE(dlg.Book().Callers().size(), 1u);
  EXPECT_LE(dlg.Book().Callers().size(), 1u);
  EXPECT_LE(dlg.Link()->calls.size(), SkypeLink::kEndedCallsKept + 2);
  EXPECT_LE(dlg.Link()->incomingCalls.size(), SkypeLink::kEndedCallsKept + 1);

  // The partner shown keeps the name and time of the last call.
  EXPECT_EQ(dlg.currentPartner, "callee299");
  EXPECT_EQ(dlg.Book().Calls().at("callee299").participants[0], "callee299");
  // The held call and the conference are untouched, and go on as before.
  EXPECT_EQ(dlg.Book().Calls().at("keeper").state, call_state::kHeldByUs);
  EXPECT_EQ(dlg.Book().Calls().at("keeper").callId, "5");
  EXPECT_EQ(dlg.Book().Calls().at("carol").groupKey, conferenceGroup);
  EXPECT_EQ(dlg.Book().Groups().at(conferenceGroup).members[2], "carol");
  Skype("CALL 5 STATUS INPROGRESS");
  EXPECT_EQ(dlg.Book().Calls().at("keeper").state, call_state::kInProgress);
  Skype("CALL 7 STATUS FINISHED");
  EXPECT_FALSE(dlg.Book().Groups().contains(conferenceGroup));
  EXPECT_FALSE(dlg.Book().Calls().contains("bob"));
}

// Skype logs out a dozen times a day, with a call ringing here and one under way each time; it
// never tells their end. At each logout they are over: nothing of them stays behind.
TEST_F(FinishedCallsTest, CallsLiveAtEachLogoutLeaveNothingBehind) {
  for (int logout = 0; logout < 60; ++logout) {
    const std::string n = std::to_string(logout);
    const std::string ringing = std::to_string(5000 + logout * 10);
    Skype({"CALL " + ringing + " STATUS RINGING", "CALL " + ringing + " TYPE INCOMING_P2P",
           "CALL " + ringing + " PARTNER_HANDLE ringer" + n});
    dlg.OnTimer(20);
    Skype({"CALL " + ringing + " CONF_PARTICIPANTS_COUNT 1",
           "CALL " + ringing + " PARTNER_DISPNAME Guest"});
    ASSERT_EQ(dlg.Book().Call("ringer" + n).state, call_state::kIncoming);
    const std::string placed = std::to_string(5001 + logout * 10);
    dlg.Link()->PlaceCall("talker" + n);
    AnswerPartner(placed, "talker" + n);
    Skype({"CALL " + placed + " STATUS ROUTING", "CALL " + placed + " STATUS INPROGRESS"});

    Skype("CONNSTATUS LOGGEDOUT");
    DeliverPosted();
    EXPECT_EQ(dlg.Book().Call("talker" + n).state, call_state::kIdle);
    Attach();
    Skype("USERSTATUS ONLINE");
  }
  EXPECT_LE(dlg.Book().Calls().size(), 3u);  // "no partner", the partner shown, the last talker
  EXPECT_LE(dlg.Book().Groups().size(), 2u);
  EXPECT_TRUE(dlg.Book().Callers().empty());
  EXPECT_TRUE(dlg.Book().Callers().empty());
  EXPECT_EQ(dlg.Link()->calls.size(), SkypeLink::kEndedCallsKept);
  EXPECT_EQ(BoxTexts().size(), 60u);
}

// A call that rings here keeps its caller while it rings, also past many ended calls; a partner
// chosen for the next call keeps the entry and its group while it is idle.
TEST_F(FinishedCallsTest, ARingingCallAndAPreparedCallSurviveOthersEnding) {
  Skype({"CALL 9 STATUS RINGING", "CALL 9 TYPE INCOMING_P2P", "CALL 9 PARTNER_HANDLE alice"});
  dlg.OnTimer(20);
  Skype({"CALL 9 CONF_PARTICIPANTS_COUNT 1", "CALL 9 PARTNER_DISPNAME Alice"});
  PlayDay(40);
  ChoosePartner("bob");
  Skype({"CALL 8000 STATUS RINGING", "CALL 8000 STATUS MISSED"});

  EXPECT_EQ(dlg.Book().Calls().at("alice").state, call_state::kIncoming);
  EXPECT_EQ(dlg.Book().Callers().at("9").handle, "alice");
  EXPECT_EQ(dlg.Book().Callers().at("9").name, "Alice");
  EXPECT_TRUE(dlg.Book().Groups().contains(dlg.Book().Calls().at("bob").groupKey));
  Skype("CALL 9 STATUS MISSED");
  EXPECT_FALSE(dlg.Book().Callers().contains("9"));
  EXPECT_FALSE(dlg.Book().Callers().contains("9"));
  EXPECT_FALSE(dlg.Book().Calls().contains("alice"));
  EXPECT_TRUE(dlg.Book().Calls().contains("bob"));
}

// The user's own call with someone whose call rings here, not yet presented, fails and another
// partner is shown: the caller's entry stays for the answers still to come.
TEST_F(FinishedCallsTest, ACallerStillBeingAskedAboutKeepsTheEntryAfterTheOwnCallEnds) {
  Skype({"CALL 100 STATUS RINGING", "CALL 100 TYPE INCOMING_P2P", "CALL 100 PARTNER_HANDLE bob"});
  dlg.Link()->PlaceCall("bob");
  AnswerPartner("101", "bob");
  Skype({"CALL 101 STATUS ROUTING", "CALL 101 STATUS FAILED"});
  ChoosePartner("alice");
  Skype("CALL 7 STATUS MISSED");  // anything: the handler's end forgets what is over
  dlg.OnTimer(20);
  Skype({"CALL 100 CONF_PARTICIPANTS_COUNT 1", "CALL 100 PARTNER_DISPNAME Bob"});
  EXPECT_EQ(dlg.Book().Calls().at("bob").state, call_state::kIncoming);
  EXPECT_EQ(dlg.Book().Calls().at("bob").participants[0], "bob");
}

// Partners chosen for calls that never went out: the start refused while a call rings, Skype
// refusing the call (answered inside the send or later), a conference Skype refused. Each
// prepared entry and its group go once another partner is shown.
TEST_F(FinishedCallsTest, PreparedCallsThatNeverWentOutAreForgotten) {
  const std::string refused = "ERROR 92 CALL: Unrecognised identity";
  for (int round = 0; round < 200; ++round) {
    const std::string n = std::to_string(round);
    const std::string id = std::to_string(3000 + round);
    Skype({"CALL " + id + " STATUS RINGING", "CALL " + id + " TYPE INCOMING_P2P",
           "CALL " + id + " PARTNER_HANDLE ringer" + n});
    dlg.OnTimer(20);
    Skype({"CALL " + id + " CONF_PARTICIPANTS_COUNT 1", "CALL " + id + " PARTNER_DISPNAME R"});
    ChoosePartner("during" + n);
    dlg.OnCommand(1053, false);
    ASSERT_EQ(BoxTexts().size(), 1u) << "the start is refused while a call rings";
    Clear();
    Skype("CALL " + id + " STATUS MISSED");

    Answer("CALL nested" + n, {refused});
    ChoosePartner("nested" + n);
    dlg.OnCommand(1053, false);
    ChoosePartner("posted" + n);
    dlg.OnCommand(1053, false);
    Skype(refused);
    if (round % 10 == 0) {
      SetUpConference({"host" + n, "guest" + n});
      dlg.OnCommand(1053, false);
      Skype(refused);
    }
  }
  ChoosePartner("alice");
  Skype("CALL 1 STATUS MISSED");  // anything: the handler's end forgets what is over

  EXPECT_LE(dlg.Book().Calls().size(), 2u);   // alice and "no partner"
  EXPECT_LE(dlg.Book().Groups().size(), 2u);  // alice's and the next key's
  EXPECT_TRUE(dlg.Book().Callers().empty());
  EXPECT_TRUE(dlg.Book().Callers().empty());
  EXPECT_TRUE(dlg.Book().Groups().contains(dlg.Book().Calls().at("alice").groupKey));
}

// No hang-up waits on an empty name: an entry without a name, at rest, is forgotten as any other.
TEST_F(FinishedCallsTest, AnEntryWithoutANameIsForgottenWhenNoHangUpWaits) {
  dlg.BookForTests().Open(std::string());
  Skype("CALL 1 STATUS MISSED");  // anything: the handler's end forgets what is over
  EXPECT_FALSE(dlg.Book().Calls().contains(std::string()));
}

// The box saying Skype is gone stays open as long as nobody answers it; Skype comes back and a
// day of calls goes on under it. Each handler run under the box forgets what is over, as the
// outermost one does.
TEST_F(FinishedCallsTest, CallsUnderTheLoggedOutBoxAreForgottenWhileItIsOpen) {
  std::size_t calls = 0;
  std::size_t groups = 0;
  std::size_t callers = 0;
  surface.duringNextBox = [&] {
    Attach();
    Skype("USERSTATUS ONLINE");
    PlayDay(100);
    calls = dlg.Book().Calls().size();
    groups = dlg.Book().Groups().size();
    callers = dlg.Book().Callers().size();
  };
  Skype("CONNSTATUS LOGGEDOUT");
  DeliverPosted();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_LE(calls, 3u);   // the partner shown, "no partner" and one left by the last handler
  EXPECT_LE(groups, 2u);  // the next key's and one left by the last handler
  EXPECT_LE(callers, 2u);
  EXPECT_EQ(dlg.currentPartner, "callee99");
}

// The windows a user may keep open for hours, each run modally by a command of the main window:
// a day of calls goes on under each, and what is over is forgotten while it is open.
TEST_F(FinishedCallsTest, CallsUnderAWindowKeptOpenAreForgottenWhileItIsOpen) {
  const struct {
    int command;
    bool fromMenu;
    const char* window;
  } kWindows[] = {{ID_CONTACT_LIST, true, "contact list"},
                  {ID_CONTACT_ADD, true, "add contact"},
                  {ID_FILE_PROFILE_SETTINGS, true, "profile"},
                  {ID_CHAT_OPEN, true, "chat"},
                  {ID_SPEECH_HISTORY, true, "speech history"},
                  {ID_HELP_ABOUT, true, "about"},
                  {IDC_CHOOSE_PARTNER_BUTTON, false, "partner picker"},
                  {ID_CONFERENCE_CHOOSE_PARTICIPANTS, true, "conference participants"},
                  {ID_CALL_STATUS_LIST, true, "call status list"}};
  int round = 0;
  for (const auto& window : kWindows) {
    std::size_t calls = 0, groups = 0, callers = 0, runs = 0;
    fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface&) {
      ++runs;
      for (int call = 0; call < 100; ++call) {
        const std::string n = std::to_string(round) + "." + std::to_string(call);
        const int id = 10000 + round * 1000 + call * 3;
        CallRingsIn(std::to_string(id), "missed" + n, false);
        CallRingsIn(std::to_string(id + 1), "caller" + n, true);
        CallPlaced(std::to_string(id + 2), "callee" + n);
      }
      calls = dlg.Book().Calls().size();
      groups = dlg.Book().Groups().size();
      callers = dlg.Book().Callers().size();
      return mb::kIdCancel;
    };
    dlg.OnCommand(window.command, window.fromMenu);
    ASSERT_EQ(runs, 1u) << window.window;
    EXPECT_LE(calls, 3u) << window.window;  // the partner shown, "no partner", one left last
    EXPECT_LE(groups, 2u) << window.window;
    EXPECT_LE(callers, 2u) << window.window;
    ++round;
  }
}

// The conference status window stays open for as long as the conference lasts, and calls ring
// in under it: what is over is forgotten, and the members it shows are kept until it closes.
TEST_F(FinishedCallsTest, CallsUnderTheConferenceStatusWindowAreForgottenAndItsMembersKept) {
  SetUpConference({"alice", "bob", "carol"});
  const std::string groupKey = dlg.Book().Calls().at("alice").groupKey;
  std::size_t calls = 0, groups = 0, callers = 0, runs = 0;
  bool membersKept = false;
  fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface&) {
    ++runs;
    dlg.currentPartner = "keeper";  // a call answered under the window shows its caller
    PlayDay(100);
    calls = dlg.Book().Calls().size();
    groups = dlg.Book().Groups().size();
    callers = dlg.Book().Callers().size();
    membersKept = dlg.Book().Groups().contains(groupKey) && dlg.Book().Calls().contains("bob") &&
                  dlg.Book().Calls().contains("carol") &&
                  dlg.Book().Calls().at("carol").groupKey == groupKey;
    return mb::kIdCancel;
  };
  dlg.OnCommand(ID_CONFERENCE_STATUS, true);
  ASSERT_EQ(runs, 1u);
  EXPECT_TRUE(membersKept);
  EXPECT_LE(calls, 6u);   // the three members, the partner shown, "no partner", one left last
  EXPECT_LE(groups, 3u);  // the conference's, the next key's and one left by the last handler
  EXPECT_LE(callers, 2u);
}

// An error box the user leaves unanswered (a call started with no partner chosen): the day goes
// on under it, and what is over is forgotten while it waits.
TEST_F(FinishedCallsTest, CallsUnderAnUnansweredErrorBoxAreForgottenWhileItIsOpen) {
  std::size_t calls = 0, groups = 0, callers = 0;
  surface.duringNextBox = [&] {
    PlayDay(100);
    calls = dlg.Book().Calls().size();
    groups = dlg.Book().Groups().size();
    callers = dlg.Book().Callers().size();
  };
  dlg.OnCommand(IDC_CALL_BUTTON, false);
  ASSERT_EQ(BoxTexts().size(), 1u);
  ASSERT_NE(BoxTexts()[0].find("CA001"), std::string::npos);
  EXPECT_LE(calls, 3u);  // the partner shown, "no partner", one left by the last handler
  EXPECT_LE(groups, 2u);
  EXPECT_LE(callers, 2u);
}

// Skype goes on sending while the window reads texts that had to wait, each answered as it came,
// so the outermost handler can spend minutes on them: calls that end meanwhile are forgotten
// between two texts, not only once it returns.
TEST_F(FinishedCallsTest, CallsThatEndWhileTheOutermostHandlerReadsWaitingTextsAreForgotten) {
  std::vector<std::string> day;
  for (int n = 0; n < 100; ++n) {
    const std::string id = std::to_string(3000 + n);
    for (const std::string& text :
         {"CALL " + id + " STATUS RINGING", "CALL " + id + " TYPE INCOMING_P2P",
          "CALL " + id + " PARTNER_HANDLE caller" + std::to_string(n),
          "CALL " + id + " STATUS INPROGRESS", "CALL " + id + " STATUS FINISHED",
          "MESSAGE " + id + " STATUS RECEIVED"})
      day.push_back(text);
  }
  const auto kTextsWaiting = static_cast<std::size_t>(
      std::ranges::find(kTableSizeNames, "texts_waiting") - kTableSizeNames.begin());
  // The whole day comes inside the first send and waits for the handler that sent to return.
  bool dayGiven = false;
  std::size_t mostCallers = 0, mostCalls = 0, mostWaiting = 0;
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent&) {
    mostCallers = std::max(mostCallers, dlg.Book().Callers().size());
    mostCalls = std::max(mostCalls, dlg.Book().Calls().size());
    mostWaiting = std::max(mostWaiting, static_cast<std::size_t>(dlg.TableSize(kTextsWaiting)));
    if (dayGiven)
      return;
    dayGiven = true;
    for (const std::string& text : day)
      Skype(text);
  };
  Skype("MESSAGE 0 STATUS RECEIVED");
  ASSERT_TRUE(dayGiven);
  EXPECT_GE(mostWaiting, day.size() - 1);
  EXPECT_EQ(dlg.TableSize(kTextsWaiting), 0);
  EXPECT_LE(mostCallers, 2u);
  EXPECT_LE(mostCalls, 4u);  // the partner shown, "no partner", one or two calls in flight
}

}  // namespace
}  // namespace parlino::testing
