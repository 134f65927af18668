// The main window's call history commands and the incoming call list's place in shutdown.
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"
#include "skype/skype_vocabulary.h"

namespace parlino::testing {
namespace {

class HistoryCommandTest : public MainDlgTest {
 protected:
  void SetUp() override {
    StartAttached();
    dlg.Link()->friends["hanako"] = Contact("佐藤 花子", "ONLINE");
    fake.system.files[kHistoryOut] = "2009/01/31 08:05:09,hanako\r\n";
    fake.system.files[kHistoryIn] = "2009/01/31 08:05:09,alice\r\n";
  }
  // Opens the history by command and calls back its first row.
  void CallBackFirstRow(int command) {
    fake.dialogs.onModal = [&](Dialog& history, FakeDialogSurface& window) {
      seenCaption = window.caption;
      window.ListSelect(1003, 0);
      history.OnCommand(1044, false);
      return 0;
    };
    dlg.OnCommand(command, true);
  }
  std::string seenCaption;
};

TEST_F(HistoryCommandTest, CallingBackAPartnerWithoutACallPreparesANewEntry) {
  dlg.BookForTests().SetNextGroupKey("7");
  CallBackFirstRow(ID_HISTORY_OUTGOING);
  EXPECT_EQ(seenCaption, "Parlino - 発信履歴");
  EXPECT_EQ(dlg.currentPartner, "hanako");
  const CallEntry& entry = dlg.BookForTests().Open("hanako");
  EXPECT_EQ(entry.groupKey, "7");
  EXPECT_EQ(entry.displayName, "佐藤 花子");
  EXPECT_EQ(dlg.Book().Group("7").members[0], "hanako");
  EXPECT_EQ(dlg.Book().Group("7").holdTogether, 1);
  EXPECT_EQ(dlg.Book().NextGroupKey(), "8");
  EXPECT_EQ(Fields(), "taro | オンライン | 佐藤 花子 | オンライン | 停止 | 00:00:00");
  EXPECT_EQ(surface.Text(1053), "通話開始(&G)");
  EXPECT_TRUE(Sent().empty());  // a call back only prepares: the user starts the call
}

// During a call, calling back someone else is refused as choosing a partner is: the window stays
// on the call, and video started by the option goes to the call that goes in progress.
TEST_F(HistoryCommandTest, CallingBackDuringACallLeavesTheWindowOnIt) {
  dlg.Settings()->videoautostart = 1;
  CallEntry& alice = dlg.BookForTests().Open("alice");
  alice.callId = "201";
  alice.groupKey = "3";
  alice.participants[0] = "alice";
  alice.state = call_state::kInProgress;
  dlg.currentPartner = "alice";
  CallBackFirstRow(ID_HISTORY_OUTGOING);  // hanako
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "通話中、着信中は他の人に電話を掛けることはできません。(Error:CA003)"});
  EXPECT_EQ(dlg.currentPartner, "alice");

  // Held, then another partner shown; resumed in Skype's own window.
  dlg.BookForTests().Open("alice").state = call_state::kHeldByUs;
  dlg.Link()->calls["201"] =
      CallRecord{.partner = "alice", .callId = "201", .status = call_status::kHeldByUs};
  CallBackFirstRow(ID_HISTORY_OUTGOING);
  EXPECT_EQ(dlg.currentPartner, "hanako");
  Sent();
  Skype("CALL 201 STATUS INPROGRESS");
  EXPECT_EQ(Sent(), std::vector<std::string>{"ALTER CALL 201 START_VIDEO_SEND"});
}

// A held call counts as the partner's call, as in the call controls: it is shown, not replaced.
TEST_F(HistoryCommandTest, CallingBackAPartnerWithACallShowsThatCall) {
  for (const int state : {call_state::kHeldByUs, call_state::kHeldByPartner, call_state::kIncoming,
                          call_state::kInProgress}) {
    CallEntry& entry = dlg.BookForTests().Open("alice");
    entry.callId = "201";
    entry.groupKey = "3";
    entry.participants[0] = "alice";
    entry.elapsedSeconds = 65;
    entry.state = state;
    dlg.BookForTests().SetNextGroupKey("9");
    CallBackFirstRow(ID_HISTORY_INCOMING);
    EXPECT_EQ(seenCaption, "Parlino - 着信履歴");
    EXPECT_EQ(dlg.currentPartner, "alice");
    EXPECT_EQ(dlg.Book().Call("alice").callId, "201") << state;
    EXPECT_EQ(dlg.Book().Call("alice").groupKey, "3") << state;
    EXPECT_EQ(dlg.Book().NextGroupKey(), "9") << state;
    EXPECT_EQ(surface.Text(1138), "00:01:05") << state;
  }
}

// A call's line is only queued as the call begins: the history opened next lists it all the same,
// and shutdown writes what is still queued.
TEST_F(HistoryCommandTest, ACallJustBegunIsListedAndShutdownWritesItsLine) {
  ChoosePartner("bob");
  dlg.Link()->PlaceCall("bob");
  SkypeRoutes("101", "bob");
  std::vector<std::string> names;
  fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface& window) {
    for (int row = 0; row < window.ListRowCount(1003); ++row)
      names.push_back(window.ListCell(1003, row, 0));
    return mb::kIdCancel;
  };
  dlg.OnCommand(ID_HISTORY_OUTGOING, true);
  EXPECT_EQ(names, (std::vector<std::string>{"bob", "佐藤 花子"}));

  ChoosePartner("carol");
  dlg.Link()->PlaceCall("carol");
  SkypeRoutes("102", "carol");
  dlg.Shutdown();
  EXPECT_EQ(dlg.CallHistoryWriter(), nullptr);
  EXPECT_EQ(fake.system.files[kHistoryOut],
            "2009/01/31 08:05:09,hanako\r\n2026/12/15 12:34:56,bob\r\n"
            "2026/12/15 12:34:56,carol\r\n");
}

TEST_F(HistoryCommandTest, ClosingTheHistoryChangesNothing) {
  fake.dialogs.onModal = [](Dialog&, FakeDialogSurface&) { return mb::kIdCancel; };
  dlg.OnCommand(ID_HISTORY_OUTGOING, true);
  EXPECT_EQ(dlg.currentPartner, "-");
}

// The incoming call list as the program builds it, in place of its recorder.
class RealIncomingCallsFactory : public RecordingDialogFactory {
 public:
  std::unique_ptr<CRingingDlg> MakeIncomingCalls(const Inputs& in) override {
    return std::make_unique<CRingingDlg>(in.platform, in.link, in.settings, in.callTable,
                                         in.groupTable);
  }
};

class IncomingListShutdownTest : public MainDlgTest {
 protected:
  RealIncomingCallsFactory realFactory;
  CMainDlg main{fake.platform, realFactory};
};

TEST_F(IncomingListShutdownTest, ShutdownJoinsTheListsThreadBeforeFreeingTheLink) {
  ASSERT_TRUE(main.OnInit(surface));
  std::intptr_t result = 0;
  main.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result);
  main.OnCommand(ID_CALL_INCOMING_LIST, true);  // the thread is started, its window not made yet
  ASSERT_EQ(fake.threads.threads.size(), 1u);
  bool linkAliveWhileJoining = false;
  fake.threads.threads[0]->body = [&, body = fake.threads.threads[0]->body] {
    linkAliveWhileJoining = main.Link() != nullptr;
    body();
  };
  main.Shutdown();
  EXPECT_TRUE(linkAliveWhileJoining);
  EXPECT_EQ(fake.threads.Unfinished(), 0);
  EXPECT_EQ(main.Link(), nullptr);
}

}  // namespace
}  // namespace parlino::testing
