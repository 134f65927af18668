// Two-party calls through the real link's decoding and the main window's dispatch: what is sent,
// what the call table holds, what the window shows and what is said.
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Items = std::vector<int>;

// Each test feeds Skype's notices in and compares the commands, call table, window and speech that
// follow. Sent(), Spoken() and factory.TakeCalls() hand over what has gathered since the last read
// and empty it, so the order of the expectations matters: text left unread turns up in the next
// comparison.
class CallFlowTest : public MainDlgTest {
 protected:
  // The contacts go straight into the link once it is attached, so the tests need no friend list
  // exchange. Tests also use handles such as bob and carol, which are not in this list.
  void SetUp() override {
    StartAttached();
    SkypeLink& link = *dlg.Link();
    link.friendList = {"hanako", "alice"};
    // The display name differs from the handle, so an expectation shows which of the two was drawn
    // or spoken.
    link.friends["hanako"] = Contact("佐藤 花子", "ONLINE");
    link.friends["alice"] = Contact("Alice Liddell", "AWAY");
  }

  // hanako chosen and called; Skype has reported the call as ringing at her end.
  void CallHanakoUntilRinging() {
    // The closing Clear() drops the commands and the ringing announcement, so a test's first read
    // starts after this point.
    ChoosePartner("hanako");
    dlg.Link()->PlaceCall("hanako");
    SkypeRoutes("101", "hanako");
    Skype("CALL 101 STATUS RINGING");
    Clear();
  }
};

TEST_F(CallFlowTest, OutgoingCallFromRoutingToFinished) {
  ChoosePartner("hanako");
  // The fields are the user, the user's status, the partner, the partner's status, the call status
  // and the elapsed time.
  EXPECT_EQ(Fields(), "taro | オンライン | 佐藤 花子 | オンライン | 停止 | 00:00:00");
  // Each button reads id:caption:on or off. Hold (1001) and video (1002) have no caption until a
  // call first gives them one.
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001::off 1002::off");
  dlg.Link()->PlaceCall("hanako");
  EXPECT_EQ(Sent(), std::vector<std::string>{"CALL hanako"});

  // Skype names a call by number only once it routes it. The link then asks whose number it is,
  // and the answer ties id 101 to the entry kept under hanako.
  SkypeRoutes("101", "hanako");
  EXPECT_EQ(Sent(), std::vector<std::string>{"GET CALL 101 PARTNER_HANDLE"});
  EXPECT_EQ(dlg.currentPartner, "hanako");
  EXPECT_EQ(dlg.Book().Call("hanako").callId, "101");
  // The states these tests meet are 0 idle, 1 in progress, 2 connecting, 4 held by us, 5 held by
  // the partner and 10 ringing in.
  EXPECT_EQ(dlg.Book().Call("hanako").state, 2);
  EXPECT_EQ(Fields(), "taro | オンライン | 佐藤 花子 | オンライン | 接続中 | 00:00:00");
  EXPECT_EQ(Buttons(), "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002::off");
  // Item 32841 is enabled from here until the call ends; a call still ringing in does not enable
  // it.
  EXPECT_EQ(EnabledItems(kCallMenu), (Items{32823, 32818, 32841}));
  // The line carries the moment the call began, however late it is written.
  fake.system.now.minute += 1;
  // Wait for the writer before reading the file, or the line may not be there yet.
  dlg.CallHistoryWriter()->WaitUntilWritten();
  EXPECT_EQ(fake.system.files[kHistoryOut], std::string(kNow) + ",hanako\r\n");

  Skype("CALL 101 STATUS RINGING");
  EXPECT_EQ(surface.Text(1137), "呼出中");
  Skype("CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(surface.Text(1137), "通話中");
  // Timer 1 counts call seconds: two ticks give 00:00:02.
  dlg.OnTimer(1);
  dlg.OnTimer(1);
  EXPECT_EQ(surface.Text(1138), "00:00:02");
  EXPECT_TRUE(Sent().empty());
  // Ringing at the partner and connecting are announced, with the display name as the window
  // shows it.
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"呼び出しています", "佐藤 花子さんと通話中です"}));

  Skype("CALL 101 STATUS FINISHED");
  EXPECT_EQ(Spoken(), std::vector<std::string>{"通話が終了しました"});
  // The elapsed time is kept after the end, and the status reads 通話終了 rather than the 停止 shown
  // before the call.
  EXPECT_EQ(Fields(), "taro | オンライン | 佐藤 花子 | オンライン | 通話終了 | 00:00:02");
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001:保留(&O):off 1002::off");
  EXPECT_EQ(EnabledItems(kCallMenu), (Items{32903, 32817, 32822}));
  // Reset, but who was called stays.
  const CallEntry& entry = dlg.BookForTests().Open("hanako");
  // A reset entry holds the text "0" as its id and group key, not an empty string.
  EXPECT_EQ(entry.callId, "0");
  EXPECT_EQ(entry.groupKey, "0");
  EXPECT_EQ(entry.state, 0);
  EXPECT_EQ(entry.participants[0], "hanako");
  EXPECT_EQ(entry.displayName, "佐藤 花子");
  EXPECT_EQ(entry.elapsedSeconds, 2);
  dlg.CallHistoryWriter()->WaitUntilWritten();
  // Still a single line: ending the call adds nothing to the history.
  EXPECT_EQ(fake.system.files[kHistoryOut], std::string(kNow) + ",hanako\r\n");
}

TEST_F(CallFlowTest, RefusedFailedAndMissedCallsAreToldAndReset) {
  struct Case {
    std::string word;
    int viewMode;
    std::string status;
    std::vector<std::string> spoken;
  };
  // REFUSED runs with both view modes because its message names the partner, by display name with
  // 1 and by handle with 0. The failure message names nobody, so one mode is enough.
  const std::vector<Case> cases = {
      {"REFUSED", 1, "通話終了", {"通話が終了しました", "佐藤 花子さんが通話を拒否しました"}},
      {"REFUSED", 0, "通話終了", {"通話が終了しました", "hanakoさんが通話を拒否しました"}},
      {"FAILED", 1, "呼び出し失敗", {"呼び出しに失敗しました"}},
      {"MISSED", 1, "呼び出し失敗", {"呼び出しに失敗しました"}},
  };
  // Each case gets a new id, 101 to 104, so a trace of the call before cannot pass for the current
  // one.
  int callId = 101;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " with display names " + std::to_string(c.viewMode));
    dlg.Settings()->ViewMode = c.viewMode;
    ChoosePartner("hanako");
    dlg.Link()->PlaceCall("hanako");
    const std::string call = "CALL " + std::to_string(callId);
    // The id is raised only after the call text above was built from it, so routing and the later
    // notices speak of the same call.
    SkypeRoutes(std::to_string(callId++), "hanako");
    Skype(call + " STATUS RINGING");
    Clear();
    Skype(call + " STATUS " + c.word);
    EXPECT_EQ(surface.Text(1137), c.status);
    EXPECT_EQ(Spoken(), c.spoken);
    EXPECT_EQ(dlg.Book().Call("hanako").callId, "0");
    EXPECT_EQ(dlg.Book().Call("hanako").state, 0);
    EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001:保留(&O):off 1002::off");
    EXPECT_FALSE(surface.IsMenuItemEnabled(32841));
  }
}

// Skype sends the same ONHOLD whoever holds. What tells the two apart is whether HoldCall was
// asked for first: state 4 if so, 5 if not.
TEST_F(CallFlowTest, HoldByUsAndByThePartner) {
  CallHanakoUntilRinging();
  Skype("CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(Spoken(), std::vector<std::string>{"佐藤 花子さんと通話中です"});
  dlg.Link()->HoldCall("101");
  EXPECT_EQ(Sent(), std::vector<std::string>{"SET CALL 101 STATUS ONHOLD"});
  // Focus is put on the hold button to see whether it survives: it does while the button stays
  // enabled.
  surface.focus = 1001;

  Skype("CALL 101 STATUS ONHOLD");
  EXPECT_EQ(dlg.Book().Call("hanako").state, 4);
  EXPECT_EQ(surface.Text(1137), "保留");
  EXPECT_EQ(Spoken(), std::vector<std::string>{"保留状態になりました"});  // once, by the state
  EXPECT_EQ(Buttons(), "1117:on 1053:通話終了(&E):on 1001:保留解除(&I):on 1002::off");
  EXPECT_EQ(EnabledItems(kCallMenu), (Items{32903, 32817, 32823, 32819, 32841}));
  EXPECT_EQ(surface.focus, 1001);

  Skype("CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(surface.Text(1137), "通話中");
  EXPECT_EQ(Buttons(), "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002::off");

  Skype("CALL 101 STATUS ONHOLD");  // not asked for: the partner holds
  EXPECT_EQ(dlg.Book().Call("hanako").state, 5);
  EXPECT_EQ(surface.Text(1137), "相手が応答保留");
  // The first text belongs to our own resume further up, which was not read then; the second is
  // the partner's hold.
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"保留を解除しました", "相手が保留状態にしました"}));
  Skype("CALL 101 STATUS INPROGRESS");  // the partner resumes
  EXPECT_EQ(Spoken(), std::vector<std::string>{"相手が保留を解除しました"});
  Skype("CALL 101 STATUS ONHOLD");
  Spoken();
  // When the partner holds, the hold button keeps its ordinary caption and is off, since 保留解除 is
  // offered only for our own hold.
  EXPECT_EQ(Buttons(), "1117:on 1053:通話終了(&E):on 1001:保留(&O):off 1002::off");
  EXPECT_EQ(EnabledItems(kCallMenu), (Items{32903, 32817, 32823, 32841}));
  EXPECT_EQ(surface.focus, 1117);  // the disabled hold button gave the focus away
  EXPECT_TRUE(Sent().empty());
}

TEST_F(CallFlowTest, VideoStartsByItselfAtEveryInProgressWhenTheOptionIsOn) {
  dlg.Settings()->videoautostart = 1;
  CallHanakoUntilRinging();
  Skype("CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(Sent(), std::vector<std::string>{"ALTER CALL 101 START_VIDEO_SEND"});
  EXPECT_EQ(surface.Text(1137), "通話中");  // Skype has not said whether video can be sent

  // VIDEO_STATUS tells whether video is possible and so enables the button; VIDEO_SEND_STATUS
  // tells whether it is being sent and so picks the caption and the menu item.
  Skype("CALL 101 VIDEO_STATUS VIDEO_BOTH_ENABLED");
  EXPECT_EQ(surface.Text(1137), "通話中(ビデオ停止中)");
  EXPECT_EQ(Buttons(), "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002:ビデオ開始(&V):on");
  EXPECT_EQ(EnabledItems({32889, 32890}), Items{32889});

  Skype("CALL 101 VIDEO_SEND_STATUS RUNNING");
  EXPECT_EQ(dlg.Book().Call("hanako").videoSending, 1);
  EXPECT_EQ(surface.Text(1137), "通話中(ビデオ送信中)");
  EXPECT_EQ(Buttons(), "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002:ビデオ停止(&X):on");
  EXPECT_EQ(EnabledItems({32889, 32890}), Items{32890});

  Skype("CALL 101 VIDEO_SEND_STATUS STARTING");  // neither RUNNING nor AVAILABLE
  EXPECT_EQ(dlg.Book().Call("hanako").videoSending, 1);

  dlg.Link()->HoldCall("101");
  Skype("CALL 101 STATUS ONHOLD");
  // On hold neither video item is offered. The button keeps its stop caption but is off, as
  // videoSending is still 1.
  EXPECT_EQ(EnabledItems({32889, 32890}), Items{});
  EXPECT_EQ(Buttons(), "1117:on 1053:通話終了(&E):on 1001:保留解除(&I):on 1002:ビデオ停止(&X):off");
  // Discards the hold command, so that the next read shows only what the resume sends.
  Sent();
  Skype("CALL 101 STATUS INPROGRESS");  // resumed: started once more
  EXPECT_EQ(Sent(), std::vector<std::string>{"ALTER CALL 101 START_VIDEO_SEND"});

  Skype("CALL 101 VIDEO_SEND_STATUS AVAILABLE");
  EXPECT_EQ(dlg.Book().Call("hanako").videoSending, 0);
  Skype("CALL 101 VIDEO_STATUS VIDEO_NONE");
  EXPECT_EQ(surface.Text(1137), "通話中");
  EXPECT_EQ(Buttons(), "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002:ビデオ開始(&V):off");
}

// The questions form a chain in which a reply triggers the next: type, caller, then after a pause
// the participant count, and last the name. Only then is the call presented.
TEST_F(CallFlowTest, IncomingCallIsAskedAboutStepByStepAndPresented) {
  Skype("CALL 201 STATUS RINGING");
  EXPECT_EQ(Sent(), std::vector<std::string>{"GET CALL 201 TYPE"});
  Skype("CALL 201 TYPE INCOMING_P2P");
  EXPECT_EQ(Sent(), std::vector<std::string>{"GET CALL 201 PARTNER_HANDLE"});
  Skype("CALL 201 PARTNER_HANDLE alice");
  // Callers() is keyed by call id, while the call entries are keyed by handle.
  EXPECT_EQ(dlg.Book().Callers().at("201").handle, "alice");
  // This reference is read again after later replies, so the entry must be updated in place, not
  // replaced.
  const CallEntry& alice = dlg.BookForTests().Open("alice");
  EXPECT_EQ(alice.callId, "201");
  EXPECT_EQ(alice.groupKey, "0");  // its group comes when it is presented
  EXPECT_EQ(alice.state, 0);

  // The count is asked a second later, from a timer: nothing waits.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(surface.timers[20], 1000u);
  dlg.OnTimer(20);
  EXPECT_FALSE(surface.TimerRunning(20));
  EXPECT_EQ(Sent(), std::vector<std::string>{"GET CALL 201 CONF_PARTICIPANTS_COUNT"});
  dlg.OnTimer(20);  // a tick that was already queued asks nothing more
  EXPECT_TRUE(Sent().empty());

  // A count of 1 means a one-to-one call, so the chain goes on to the caller's name.
  Skype("CALL 201 CONF_PARTICIPANTS_COUNT 1");
  EXPECT_EQ(Sent(), std::vector<std::string>{"GET CALL 201 PARTNER_DISPNAME"});
  EXPECT_TRUE(factory.TakeCalls().empty());
  Skype("CALL 201 PARTNER_DISPNAME Alice Liddell");
  EXPECT_EQ(dlg.Book().Callers().at("201").name, "Alice Liddell");
  EXPECT_EQ(alice.displayName, "Alice Liddell");
  EXPECT_EQ(alice.state, 10);
  EXPECT_EQ(dlg.Book().Group("1").members[0], "alice");
  EXPECT_EQ(dlg.Book().Group("1").memberCallIds[0], "201");
  EXPECT_EQ(dlg.Book().Group("1").memberCount, 1);
  // Presenting the call used up group "1", so the next key is "2".
  EXPECT_EQ(dlg.Book().NextGroupKey(), "2");
  dlg.CallHistoryWriter()->WaitUntilWritten();
  EXPECT_EQ(fake.system.files[kHistoryIn], std::string(kNow) + ",alice\r\n");
  EXPECT_EQ(factory.TakeCalls(), std::vector<std::string>{"incomingCalls.Present"});
  // Item 32865 is enabled while a call waits to be answered; answering swaps it for 32841.
  EXPECT_EQ(EnabledItems({32841, 32865}), Items{32865});
  EXPECT_EQ(surface.Text(1137), "停止");  // the window still shows the partner it showed
  EXPECT_EQ(Spoken(), std::vector<std::string>{"Alice Liddellさんから着信です"});
}

TEST_F(CallFlowTest, IncomingCallAnsweredBecomesTheCallShown) {
  AliceRingsIn();
  Clear();
  Skype("CALL 201 STATUS INPROGRESS");
  // Answering moves the display to the caller, though the user chose nobody.
  EXPECT_EQ(dlg.currentPartner, "alice");
  EXPECT_EQ(dlg.Book().Call("alice").state, 1);
  EXPECT_EQ(Fields(), "taro | オンライン | Alice Liddell | 一時退席中 | 通話中 | 00:00:00");
  EXPECT_EQ(surface.controls[1125].bitmap, 170);
  EXPECT_EQ(Buttons(), "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002::off");
  EXPECT_EQ(EnabledItems({32841, 32865}), Items{32841});
  EXPECT_FALSE(surface.TimerRunning(3));  // not a conference
  EXPECT_TRUE(Sent().empty());
}

TEST_F(CallFlowTest, IncomingCallMissedRefreshesTheOpenIncomingList) {
  AliceRingsIn();
  // The list must be open before the call is missed, as the expected refill is of an open list.
  Open(*factory.incomingCalls);
  Clear();
  Skype("CALL 201 STATUS MISSED");
  EXPECT_EQ(dlg.Book().Call("alice").state, 0);
  EXPECT_EQ(factory.TakeCalls(), std::vector<std::string>{"incomingCalls.Fill"});
  EXPECT_EQ(EnabledItems({32841, 32865}), Items{});
  EXPECT_EQ(dlg.currentPartner, "-");
  // Unlike an outgoing call that is missed, this one is not announced.
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(CallFlowTest, SeveralIncomingCallsWaitOnTimersOfTheirOwn) {
  Skype({"CALL 201 STATUS RINGING", "CALL 201 TYPE INCOMING_P2P", "CALL 201 PARTNER_HANDLE alice"});
  Skype({"CALL 202 STATUS RINGING", "CALL 202 TYPE INCOMING_P2P", "CALL 202 PARTNER_HANDLE bob"});
  Sent();
  EXPECT_TRUE(surface.TimerRunning(20));
  EXPECT_TRUE(surface.TimerRunning(21));
  // The timers fire in reverse order to show that each remembers its own call: 21 asks about 202,
  // then 20 about 201.
  dlg.OnTimer(21);
  EXPECT_EQ(Sent(), std::vector<std::string>{"GET CALL 202 CONF_PARTICIPANTS_COUNT"});
  dlg.OnTimer(20);
  EXPECT_EQ(Sent(), std::vector<std::string>{"GET CALL 201 CONF_PARTICIPANTS_COUNT"});
  // The freed timers serve the next calls.
  Skype({"CALL 203 STATUS RINGING", "CALL 203 TYPE INCOMING_P2P", "CALL 203 PARTNER_HANDLE carol"});
  // Both timers are free by now, and the new call takes the lower one.
  EXPECT_TRUE(surface.TimerRunning(20));
  EXPECT_FALSE(surface.TimerRunning(21));
}

TEST_F(CallFlowTest, IncomingCallPresentedWhileTheListIsOpenIsHandedToIt) {
  Open(*factory.incomingCalls);
  AliceRingsIn();
  // The list itself decides to refill rather than open again.
  EXPECT_EQ(factory.TakeCalls(), std::vector<std::string>{"incomingCalls.Present"});
  EXPECT_TRUE(fake.dialogs.modalRuns.empty());
}

TEST_F(CallFlowTest, AttachWithTwoRunningCallsGivesEachItsEntryAndGroup) {
  SkypeLink& link = *dlg.Link();
  Attach();  // a new attach asks for the running calls again
  Skype("CALLS 11, 12");
  // Both chains start at once, so replies have to be matched by call id, not by order.
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"GET CALL 11 PARTNER_HANDLE", "GET CALL 12 PARTNER_HANDLE"}));
  EXPECT_EQ(dlg.activeCallIds[0], "11");
  EXPECT_EQ(dlg.activeCallIds[1], "12");
  // Skype answers the two chains interleaved, one reply at a time.
  const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
      {"CALL 11 PARTNER_HANDLE alice", {"GET CALL 11 TYPE"}},
      {"CALL 12 PARTNER_HANDLE bob", {"GET CALL 12 TYPE"}},
      {"CALL 11 TYPE INCOMING_P2P", {"GET CALL 11 CONF_PARTICIPANTS_COUNT"}},
      {"CALL 12 TYPE OUTGOING_P2P", {"GET CALL 12 CONF_PARTICIPANTS_COUNT"}},
      {"CALL 11 CONF_PARTICIPANTS_COUNT 1", {"GET CALL 11 PARTNER_DISPNAME"}},
      {"CALL 12 CONF_PARTICIPANTS_COUNT 1", {"GET CALL 12 PARTNER_DISPNAME"}},
      {"CALL 11 PARTNER_DISPNAME Alice Liddell", {"GET CALL 11 CONF_ID"}},
      {"CALL 12 PARTNER_DISPNAME Bob Smith", {"GET CALL 12 CONF_ID"}},
      {"CALL 11 CONF_ID 0", {"GET CALL 11 VIDEO_STATUS"}},
      {"CALL 12 CONF_ID 0", {"GET CALL 12 VIDEO_STATUS"}},
      {"CALL 11 VIDEO_STATUS VIDEO_NONE", {"GET CALL 11 STATUS"}},
      {"CALL 12 VIDEO_STATUS VIDEO_SEND_ENABLED", {"GET CALL 12 STATUS"}},
      {"CALL 11 STATUS INPROGRESS", {}},
      {"CALL 12 STATUS ONHOLD", {}},
  };
  // Comparing after each reply proves that one answer sends exactly the next question for its own
  // call. STATUS comes last and sends nothing.
  for (const auto& [reply, commands] : steps) {
    Skype(reply);
    EXPECT_EQ(Sent(), commands) << reply;
  }
  const CallEntry& alice = dlg.BookForTests().Open("alice");
  const CallEntry& bob = dlg.BookForTests().Open("bob");
  EXPECT_EQ(alice.callId, "11");
  EXPECT_EQ(alice.callType, CallType::kIncomingP2p);
  EXPECT_EQ(alice.displayName, "Alice Liddell");
  EXPECT_EQ(alice.state, 1);
  EXPECT_EQ(bob.callId, "12");
  EXPECT_EQ(bob.callType, CallType::kOutgoingP2p);
  // A call found on hold at attach counts as held by us, although no HoldCall was made here.
  EXPECT_EQ(bob.state, 4);
  EXPECT_EQ(alice.groupKey, "1");
  EXPECT_EQ(bob.groupKey, "2");
  EXPECT_EQ(dlg.Book().Group("1").members[0], "alice");
  EXPECT_EQ(dlg.Book().Group("2").members[0], "bob");
  EXPECT_EQ(dlg.Book().Group("2").memberCallIds[0], "12");
  EXPECT_EQ(dlg.Book().Group("2").holdTogether, 1);
  EXPECT_EQ(dlg.Book().NextGroupKey(), "3");
  EXPECT_EQ(link.videoCapable, 1);  // the last answer tells
  EXPECT_TRUE(surface.IsMenuItemEnabled(32841));
  EXPECT_EQ(dlg.currentPartner, "-");  // nothing is chosen for the user
}

TEST_F(CallFlowTest, EmptyActiveCallsWhileACallIsShownResetsEverything) {
  CallHanakoUntilRinging();
  Skype("CALL 101 STATUS INPROGRESS");
  Spoken();  // that it connected
  // Timer 4 polls for running calls, and mode 1001 marks the search as the poll's.
  dlg.OnTimer(4);
  EXPECT_EQ(Sent(), std::vector<std::string>{"SEARCH ACTIVECALLS"});
  EXPECT_EQ(dlg.Link()->activeCallsMode, 1001);

  Skype("CALLS 101");  // still running: nothing changes
  EXPECT_EQ(dlg.Book().Call("hanako").state, 1);
  EXPECT_EQ(surface.Text(1137), "通話中");

  // Polls again, so that the empty list below also arrives as the answer to a poll.
  dlg.OnTimer(4);
  // Set by hand, as this call is no conference and would not start timer 3; the reset has to stop
  // it.
  surface.timers[3] = 3000;
  Skype("CALLS ");
  EXPECT_EQ(dlg.Book().Call("hanako").state, 0);
  EXPECT_EQ(dlg.Book().Call("hanako").callId, "0");
  // Found over by the poll, the call goes back to 停止 with the time at zero, and nothing is said,
  // unlike after a FINISHED notice.
  EXPECT_EQ(Fields(), "taro | オンライン | 佐藤 花子 | オンライン | 停止 | 00:00:00");
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001:保留(&O):off 1002::off");
  EXPECT_FALSE(surface.IsMenuItemEnabled(32841));
  EXPECT_FALSE(surface.TimerRunning(3));
  EXPECT_TRUE(Spoken().empty());
}

}  // namespace
}  // namespace parlino::testing
