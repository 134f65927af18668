#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"
#include "mainwindow/main_window_constants.h"
#include "mainwindow/table_size_query.h"

namespace parlino::testing {
namespace {

// With the missed chat messages: Skype leaves some messages unannounced.
TEST_F(MainDlgTest, AttachSendsTheStartupQueriesToSkype) {
  ASSERT_TRUE(Start());
  std::intptr_t result = 0;
  ASSERT_TRUE(dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dlg.connected, 1);
  EXPECT_EQ(fake.transport.Commands(),
            (std::vector<std::string>{"GET CURRENTUSERHANDLE", "GET USERSTATUS", "SEARCH FRIENDS",
                                      "SEARCH ACTIVECALLS", "SEARCH MISSEDCHATMESSAGES"}));
  for (const auto& sent : fake.transport.sent) {
    EXPECT_EQ(sent.target, kSkypeWindow);
    EXPECT_EQ(sent.owner, kMainWindow);
  }
  EXPECT_EQ(dlg.Link()->friendSearchPending, 1);
  EXPECT_EQ(dlg.Link()->activeCallsMode, 0);  // the reply is the one made right after attaching
  EXPECT_EQ(surface.timers[4], 5000u);
}

TEST_F(MainDlgTest, AttachStatusesOtherThanSuccessSendNothing) {
  ASSERT_TRUE(Start());
  for (const std::intptr_t status : {1, 2, 3, 7, 2}) {
    std::intptr_t result = 0;
    EXPECT_TRUE(dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, status, result));
    EXPECT_EQ(result, 1) << status;
  }
  EXPECT_TRUE(fake.transport.sent.empty());
  EXPECT_EQ(dlg.connected, 0);
  EXPECT_FALSE(surface.TimerRunning(4));
  // A refusal is told once, on the main window.
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].caption, "Skype APIエラー");
}

TEST_F(MainDlgTest, AttachMessageBeforeStartUpIsNotTaken) {
  std::intptr_t result = 0;
  EXPECT_FALSE(dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result));
  EXPECT_FALSE(Receive(kSkypeWindow, "USERSTATUS ONLINE"));
  ASSERT_TRUE(Start());
  EXPECT_FALSE(dlg.OnAppMessage(0xC124, kSkypeWindow, 0, result));  // another registered message
  EXPECT_TRUE(fake.transport.sent.empty());
}

TEST_F(MainDlgTest, OnlySkypesWindowIsDecodedAndOnlyOnceAttached) {
  ASSERT_TRUE(Start());
  // Detached: not even a sender claiming window 0 is listened to.
  EXPECT_FALSE(Receive(0, "USERSTATUS ONLINE"));
  EXPECT_FALSE(Receive(kSkypeWindow, "USERSTATUS ONLINE"));
  EXPECT_TRUE(dlg.Link()->userStatus.empty());

  Attach();
  EXPECT_FALSE(Receive(0x1234, "USERSTATUS AWAY"));
  EXPECT_TRUE(dlg.Link()->userStatus.empty());
  EXPECT_TRUE(Receive(kSkypeWindow, "USERSTATUS ONLINE"));
  EXPECT_EQ(dlg.Link()->userStatus, "ONLINE");
}

TEST_F(MainDlgTest, RediscoveryRunsUntilSkypeToldTheOwnPresence) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(fake.transport.discoverBroadcasts.size(), 1u);
  dlg.OnTimer(2);
  dlg.OnTimer(2);
  EXPECT_EQ(fake.transport.discoverBroadcasts,
            (std::vector<WindowHandle>{kMainWindow, kMainWindow, kMainWindow}));
  EXPECT_TRUE(surface.TimerRunning(2));

  Attach();
  dlg.OnTimer(2);  // attached, but the own presence is not known yet
  EXPECT_EQ(fake.transport.discoverBroadcasts.size(), 4u);
  ASSERT_TRUE(Receive(kSkypeWindow, "USERSTATUS ONLINE"));
  dlg.OnTimer(2);
  EXPECT_EQ(fake.transport.discoverBroadcasts.size(), 4u);
  EXPECT_FALSE(surface.TimerRunning(2));
}

TEST_F(MainDlgTest, EnterDoesNothingAndEscapeMinimises) {
  ASSERT_TRUE(Start());
  dlg.OnCommand(1, false);
  EXPECT_TRUE(surface.shows.empty());
  EXPECT_FALSE(surface.closed);
  dlg.OnCommand(2, false);
  EXPECT_EQ(surface.shows, std::vector<ShowMode>{ShowMode::kMinimize});
  EXPECT_FALSE(surface.closed);
  EXPECT_TRUE(surface.messageBoxes.empty());
}

TEST_F(MainDlgTest, SystemMenuIdsSixteenToThirtyOneOpenTheAboutBox) {
  ASSERT_TRUE(Start());
  std::vector<int> templates;  // the About box lives only while it is shown
  fake.dialogs.onModal = [&](Dialog& shown, FakeDialogSurface&) {
    templates.push_back(shown.TemplateId());
    shown.OnCommand(1, false);  // OK closes it
    return 0;
  };
  EXPECT_TRUE(dlg.OnSysCommand(16));
  EXPECT_TRUE(dlg.OnSysCommand(31));
  EXPECT_FALSE(dlg.OnSysCommand(32));
  EXPECT_FALSE(dlg.OnSysCommand(0xF020));  // minimise: the default handling
  EXPECT_EQ(templates, (std::vector<int>{100, 100}));
  ASSERT_EQ(fake.dialogs.modalRuns.size(), 2u);
  EXPECT_EQ(fake.dialogs.modalRuns[0].owner, kMainWindow);
}

constexpr const char* kLoggedOut = "Skypeが終了したかユーザがログアウトしました。";
constexpr const char* kAttached = "Skypeに接続しました";

// Skype is gone, told by its notice (handled while Skype's send waits on it) or found by a
// command it did not answer: the handler switches everything off and says so at once, and the
// box comes with the message it posted, once that handler has returned.
TEST_F(MainDlgTest, LogoutBoxComesAfterTheHandlerThatLearnedOfTheLogout) {
  ASSERT_TRUE(Start());
  for (const bool byNotice : {true, false}) {
    SCOPED_TRACE(byNotice ? "notice" : "unanswered command");
    Attach();
    Skype("USERSTATUS ONLINE");
    Clear();
    if (byNotice) {
      EXPECT_TRUE(Receive(kSkypeWindow, "CONNSTATUS LOGGEDOUT"));
    } else {
      fake.transport.acceptResult = std::nullopt;
      dlg.OnCommand(ID_STATUS_DND, true);
      fake.transport.acceptResult = 1;
    }
    EXPECT_TRUE(surface.messageBoxes.empty());
    EXPECT_EQ(surface.posted, std::vector<unsigned>{main_window::kLoggedOutBoxMessage});
    // Meanwhile: detached, switched off, looking for Skype, and said.
    EXPECT_EQ(dlg.Link()->skypeWindow, 0u);
    EXPECT_EQ(dlg.connected, 0);
    EXPECT_TRUE(dlg.Link()->userStatus.empty());
    EXPECT_FALSE(surface.IsEnabled(IDC_CHOOSE_PARTNER_BUTTON));
    EXPECT_EQ(surface.timers[2], 3000u);
    EXPECT_EQ(Spoken(), std::vector<std::string>{kLoggedOut});

    EXPECT_EQ(DeliverPosted(), 1);
    ASSERT_EQ(surface.messageBoxes.size(), 1u);
    EXPECT_EQ(surface.messageBoxes[0].text, kLoggedOut);
    EXPECT_EQ(surface.messageBoxes[0].caption, "Skype終了");
    EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconInformation);
  }
}

// Logouts while a box is on its way or open are spoken, and told by that one box; a logout
// after it was closed has a box of its own.
TEST_F(MainDlgTest, LogoutsGiveOneBoxAtATime) {
  StartAttached();
  Skype("CONNSTATUS LOGGEDOUT");
  Attach();  // Skype back and gone again before the box came up
  Skype("CONNSTATUS LOGGEDOUT");
  EXPECT_EQ(surface.posted.size(), 1u);
  std::size_t postedUnderTheBox = 0;
  surface.duringNextBox = [&] {
    Attach();
    Skype({"USERSTATUS ONLINE", "CONNSTATUS LOGGEDOUT"});
    postedUnderTheBox = surface.posted.size();
  };
  EXPECT_EQ(DeliverPosted(), 1);
  EXPECT_EQ(postedUnderTheBox, 0u);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kLoggedOut});
  EXPECT_EQ(Spoken(),
            (std::vector<std::string>{kLoggedOut, kAttached, kLoggedOut, kAttached, kLoggedOut}));

  Attach();
  Skype({"USERSTATUS ONLINE", "CONNSTATUS LOGGEDOUT"});
  EXPECT_EQ(DeliverPosted(), 1);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kLoggedOut, kLoggedOut}));
}

// Skype attached anew before the posted box came up: the box would tell of a Skype that is back,
// so it is not shown. Nor is it shown once the program has ended, or for a message nobody posted.
TEST_F(MainDlgTest, LogoutBoxIsNotShownWhenSkypeIsBackOrTheProgramEnded) {
  StartAttached();
  Skype("CONNSTATUS LOGGEDOUT");
  Attach();
  EXPECT_EQ(DeliverPosted(), 1);
  EXPECT_TRUE(surface.messageBoxes.empty());
  EXPECT_EQ(dlg.connected, 1);

  Skype("CONNSTATUS LOGGEDOUT");  // the next logout is told again
  EXPECT_EQ(DeliverPosted(), 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kLoggedOut});
  std::intptr_t result = 0;  // the same message again, detached, from anywhere
  EXPECT_TRUE(dlg.OnAppMessage(main_window::kLoggedOutBoxMessage, 0, 0, result));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kLoggedOut});

  Attach();
  Skype("CONNSTATUS LOGGEDOUT");
  dlg.Shutdown();
  EXPECT_EQ(DeliverPosted(), 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kLoggedOut});
}

// The program is ending (the companion went away under the exit question) when the posted box's
// turn comes: no box is opened that would keep it from ending.
TEST_F(MainDlgTest, LogoutBoxIsNotOpenedWhileTheProgramEnds) {
  StartAttached();
  surface.duringNextBox = [&] {  // inside the exit question
    Skype("CONNSTATUS LOGGEDOUT");
    fake.system.existingMutexes.erase("Mutex:Lumivox");
    dlg.OnTimer(6);
    DeliverPosted();
  };
  dlg.OnCommand(ID_FILE_EXIT, true);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kGe002, kExitQuestion}));
  EXPECT_EQ(dlg.Link(), nullptr);
  EXPECT_TRUE(surface.closed);
}

// A busy Skype has a backlog of texts, and sends the next one whenever the program waits in a
// send. A text that comes inside a send waits until the handler that sent has returned, so texts
// never nest: none is lost, they are read in the order Skype sent them, and texts waiting behind
// a logout came from a Skype that has gone and are dropped, leaving no chain behind.
TEST_F(MainDlgTest, TextsArrivingInsideSendsWaitAndAreHandledInOrder) {
  fake.system.files[kIniPath] = "[General]\r\ndebugMode=1\r\n";  // the debug window shows
  StartAttached();                                               // the order texts are read
  std::deque<std::string> backlog;
  std::vector<std::string> given;  // every text Skype sent, in the order it sent them
  int nesting = 0;
  int deepest = 0;
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent& sent) {
    const std::string command = sent.bytes.substr(0, sent.bytes.find('\0'));
    const std::string prefix = "GET CHATMESSAGE ";
    if (command.starts_with(prefix)) {
      const std::string rest = command.substr(prefix.size());
      const std::string id = rest.substr(0, rest.find(' '));
      const std::string property = rest.substr(rest.find(' ') + 1);
      const std::map<std::string, std::string> values = {{"CHATNAME", "#bob/$taro;1"},
                                                         {"FROM_HANDLE", "bob"},
                                                         {"TIMESTAMP", "1700000000"},
                                                         {"TYPE", "SAID"},
                                                         {"BODY", "text " + id}};
      backlog.push_back("MESSAGE " + id + " " + property + " " + values.at(property));
    }
    if (backlog.empty())
      return;
    const std::string next = std::move(backlog.front());
    backlog.pop_front();
    deepest = std::max(deepest, ++nesting);
    given.push_back(next);
    Skype(next);
    --nesting;
  };
  const auto kTextsWaiting = static_cast<std::size_t>(
      std::ranges::find(kTableSizeNames, "texts_waiting") - kTableSizeNames.begin());
  // Skype's side at the top level: the next text of the backlog, and the program's posted
  // messages, until both are done. A text that comes while others wait is answered only once
  // they are all handled: Skype cannot send faster than the program reads.
  int sentBehindWaitingTexts = 0;
  int answeredBeforeTheyWereHandled = 0;
  const auto playBacklog = [&] {
    while (!backlog.empty() || DeliverPosted() > 0) {
      if (backlog.empty())
        continue;
      const std::string next = std::move(backlog.front());
      backlog.pop_front();
      const bool behindWaitingTexts = dlg.TableSize(kTextsWaiting) > 0;
      given.push_back(next);
      Skype(next);
      if (behindWaitingTexts) {
        ++sentBehindWaitingTexts;
        answeredBeforeTheyWereHandled += dlg.TableSize(kTextsWaiting) > 0 ? 1 : 0;
      }
    }
  };
  constexpr int kMessages = 200;
  for (int id = 1; id <= kMessages; ++id)
    backlog.push_back("MESSAGE " + std::to_string(id) + " STATUS RECEIVED");
  playBacklog();

  std::set<std::string> arrived;
  std::vector<std::string> read;
  for (const std::string& call : factory.TakeCalls()) {
    if (call.starts_with("chat.ChatMessageArrived("))
      arrived.insert(call);
    const std::string logged = "debug.LogReceivedText(";
    if (call.starts_with(logged))
      read.push_back(call.substr(logged.size(), call.size() - logged.size() - 1));
  }
  EXPECT_EQ(arrived.size(), static_cast<std::size_t>(kMessages));
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);
  EXPECT_EQ(deepest, 1) << "texts nested " << deepest << " deep";
  EXPECT_EQ(sentBehindWaitingTexts, 0) << "a text was left waiting at the top";
  EXPECT_EQ(answeredBeforeTheyWereHandled, 0);
  EXPECT_EQ(read, given) << "texts were taken up out of the order Skype sent them";

  // A logout among the waiting texts: the texts behind it came from a Skype that has gone, and
  // no chain is left waiting for an answer that will never come.
  Attach();
  for (int id = 1001; id <= 1030; ++id)
    backlog.push_back("MESSAGE " + std::to_string(id) + " STATUS RECEIVED");
  backlog.push_back("CONNSTATUS LOGGEDOUT");
  for (int id = 1031; id <= 1040; ++id)
    backlog.push_back("MESSAGE " + std::to_string(id) + " STATUS RECEIVED");
  fake.transport.sent.clear();
  playBacklog();
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);
  for (const std::string& command : fake.transport.Commands()) {
    for (int id = 1031; id <= 1040; ++id)
      EXPECT_FALSE(command.starts_with("GET CHATMESSAGE " + std::to_string(id))) << command;
  }
  EXPECT_EQ(dlg.connected, 0);
}

// The table size query answers only when the test hooks were on at start-up: a program in
// normal use leaves the message to the default handling.
TEST_F(MainDlgTest, TableSizesAreAnsweredOnlyWithTheTestHooksOn) {
  for (bool hooks : {true, false}) {
    SCOPED_TRACE(hooks ? "hooks on" : "hooks off");
    fake.system.testHooks = hooks;
    StartAttached();
    dlg.Link()->SearchFriends();
    Skype("USERS hanako, jiro, kenta");
    std::intptr_t result = 77;
    EXPECT_EQ(dlg.OnAppMessage(kTableSizeQuery, 1, 0, result), hooks);  // the friend list
    EXPECT_EQ(result, hooks ? 3 : 77);
    if (hooks) {
      EXPECT_TRUE(dlg.OnAppMessage(kTableSizeQuery, kTableSizeNames.size(), 0, result));
      EXPECT_EQ(result, -1);
      dlg.Shutdown();
    }
  }
}

}  // namespace
}  // namespace parlino::testing
