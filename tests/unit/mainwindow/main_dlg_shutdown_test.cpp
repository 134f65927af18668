#include <algorithm>
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

constexpr unsigned kScClose = 0xF060;
constexpr const char* kDefaultIni =
    "[General]\r\nViewMode=1\r\nNoOffline=0\r\nnoskypewindow=0\r\nvideoautostart=0\r\n"
    "tasktray=0\r\nonlymessage=0\r\n";

TEST_F(MainDlgTest, ExitConfirmationNoKeepsEverythingRunning) {
  ASSERT_TRUE(Start());
  surface.messageBoxAnswers = {mb::kIdNo};
  EXPECT_TRUE(dlg.OnSysCommand(kScClose));  // consumed: the window does not close by itself
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].text, kExitQuestion);
  EXPECT_EQ(surface.messageBoxes[0].caption, "Parlino終了");
  EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconQuestion | mb::kYesNo);
  EXPECT_FALSE(surface.closed);
  EXPECT_TRUE(fake.system.files.empty());
  EXPECT_NE(dlg.Link(), nullptr);
  EXPECT_TRUE(surface.TimerRunning(6));
}

TEST_F(MainDlgTest, ExitConfirmationYesShutsDownFromTitleBarAndMenu) {
  for (const bool fromMenu : {false, true}) {
    FakePlatform machine;
    machine.system.existingMutexes.insert("Mutex:Lumivox");
    FakeDialogSurface window(kMainWindow);
    CMainDlg main(machine.platform);
    ASSERT_TRUE(main.OnInit(window));
    window.messageBoxAnswers = {mb::kIdYes};
    if (fromMenu) {
      main.OnCommand(32772, true);
    } else {
      EXPECT_TRUE(main.OnSysCommand(kScClose));
    }
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, kExitQuestion);
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(window.closeResult, 1);
    EXPECT_EQ(machine.system.files[kIniPath], kDefaultIni);
  }
}

TEST_F(MainDlgTest, ShutdownSavesThenPingsThenReleasesThenCloses) {
  ASSERT_TRUE(Start());
  Attach();
  dlg.Settings()->tasktray = 1;  // switched on during the run
  bool iniWrittenBeforePing = false;
  bool mutexHeldAtPing = false;
  bool openAtPing = false;
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent& sent) {
    iniWrittenBeforePing = fake.system.files.count(kIniPath) == 1;
    mutexHeldAtPing = fake.system.ownedMutexes.count("Mutex:Parlino") == 1;
    openAtPing = !surface.closed;
    EXPECT_EQ(sent.target, kSkypeWindow);
  };
  dlg.Shutdown();

  EXPECT_EQ(fake.transport.Commands(), std::vector<std::string>{"PING"});
  EXPECT_TRUE(iniWrittenBeforePing);
  EXPECT_TRUE(mutexHeldAtPing);
  EXPECT_TRUE(openAtPing);
  EXPECT_NE(fake.system.files[kIniPath].find("tasktray=1\r\n"), std::string::npos);
  EXPECT_EQ(dlg.Link(), nullptr);
  EXPECT_EQ(dlg.Settings(), nullptr);
  for (int id : {1, 4, 6, 7})
    EXPECT_FALSE(surface.TimerRunning(id)) << id;
  EXPECT_EQ(fake.system.events.back(), "release mutex Mutex:Parlino");
  EXPECT_TRUE(surface.closed);
  EXPECT_EQ(surface.closeResult, 1);
}

TEST_F(MainDlgTest, ShutdownWhileDetachedSendsNoPing) {
  ASSERT_TRUE(Start());
  dlg.Shutdown();
  EXPECT_TRUE(fake.transport.sent.empty());
  EXPECT_EQ(fake.system.files[kIniPath], kDefaultIni);
  EXPECT_TRUE(surface.closed);
}

TEST_F(MainDlgTest, NothingRunsAfterShutdown) {
  ASSERT_TRUE(Start());
  Attach();
  dlg.Shutdown();
  fake.transport.sent.clear();
  const auto broadcasts = fake.transport.discoverBroadcasts.size();
  dlg.OnTimer(2);  // timers that end with the window may still tick once
  dlg.OnTimer(6);
  EXPECT_FALSE(Receive(kSkypeWindow, "USERSTATUS ONLINE"));
  std::intptr_t result = 0;
  EXPECT_FALSE(dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result));
  EXPECT_EQ(fake.transport.discoverBroadcasts.size(), broadcasts);
  EXPECT_TRUE(fake.transport.sent.empty());
  EXPECT_EQ(surface.messageBoxes.size(), 0u);
}

TEST_F(MainDlgTest, CompanionGoneEndsTheProgramWithOptionsSaved) {
  ASSERT_TRUE(Start());
  dlg.OnTimer(6);
  EXPECT_FALSE(surface.closed);  // still running: nothing happens

  fake.system.existingMutexes.erase("Mutex:Lumivox");
  dlg.OnTimer(6);
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].text, kGe002);
  EXPECT_EQ(surface.messageBoxes[0].caption, "エラー");
  EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconError);
  EXPECT_FALSE(surface.TimerRunning(6));
  EXPECT_EQ(fake.system.files[kIniPath], kDefaultIni);
  EXPECT_TRUE(surface.closed);
  EXPECT_EQ(fake.system.ownedMutexes.count("Mutex:Parlino"), 0u);
}

// The companion check can fire while the exit confirmation is open; answering Yes afterwards
// must not run the shutdown a second time.
TEST_F(MainDlgTest, CompanionCheckUnderTheExitConfirmationShutsDownOnce) {
  ASSERT_TRUE(Start());
  Attach();
  fake.system.existingMutexes.erase("Mutex:Lumivox");
  surface.duringNextBox = [&] { dlg.OnTimer(6); };
  surface.messageBoxAnswers = {mb::kIdOk, mb::kIdYes};  // the GE002 box, then the question
  EXPECT_TRUE(dlg.OnSysCommand(kScClose));

  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kGe002, kExitQuestion}));
  EXPECT_EQ(fake.transport.Commands(), std::vector<std::string>{"PING"});
  EXPECT_EQ(std::count(fake.system.events.begin(), fake.system.events.end(),
                       "release mutex Mutex:Parlino"),
            1);
  EXPECT_TRUE(surface.closed);
}

// The companion ends while a message box that an outer handler waits in is open. The program
// ends only once that handler has returned; until then the link and the dialogs stay.
TEST_F(MainDlgTest, CompanionEndingInsideTheRefusalBoxEndsTheProgramAfterIt) {
  ASSERT_TRUE(Start());
  bool aliveAfterTheCheck = false;
  surface.duringNextBox = [&] {  // inside the A002 box
    fake.system.existingMutexes.erase("Mutex:Lumivox");
    dlg.OnTimer(6);
    aliveAfterTheCheck = dlg.Link() != nullptr && !surface.closed;
  };
  std::intptr_t result = 0;
  dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 2, result);  // refused

  EXPECT_TRUE(aliveAfterTheCheck);
  // The fake records a box once what ran inside it has run: the inner one first.
  ASSERT_EQ(surface.messageBoxes.size(), 2u);
  EXPECT_EQ(surface.messageBoxes[0].text, kGe002);
  EXPECT_EQ(surface.messageBoxes[1].text.substr(0, 11), "Error:A002 ");
  EXPECT_EQ(dlg.Link(), nullptr);
  EXPECT_TRUE(surface.closed);
  EXPECT_EQ(fake.system.files[kIniPath], kDefaultIni);
}

// Skype logs out from inside the first full-name request of a friend list: the requests still
// in the outbox were meant for a Skype that has gone and are dropped. The companion ends while
// the logout box (shown after that handler returned) is open: the program ends once the box is
// closed.
TEST_F(MainDlgTest, CompanionEndingUnderALogoutBoxEndsTheProgramAfterIt) {
  StartAttached();
  Answer("GET USER hanako FULLNAME", {"CONNSTATUS LOGGEDOUT"});
  surface.duringNextBox = [&] {  // inside the logout box
    fake.system.existingMutexes.erase("Mutex:Lumivox");
    dlg.OnTimer(6);
  };
  dlg.Link()->SearchFriends();
  Skype("USERS hanako, alice");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Sent(), (std::vector<std::string>{"SEARCH FRIENDS", "GET USER hanako FULLNAME"}));
  DeliverPosted();

  // The fake records a box once what ran inside it has run: the inner one first.
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{kGe002, "Skypeが終了したかユーザがログアウトしました。"}));
  EXPECT_EQ(dlg.Link(), nullptr);
  EXPECT_TRUE(surface.closed);
}

// A secondary window open when the companion ends is closed first, so that its loop returns.
TEST_F(MainDlgTest, ShutdownInsideASecondaryWindowClosesItThenEnds) {
  StartAttached();
  Open(*dlg.Dialogs().contactList);
  Open(dlg.Dialogs().contactList->ProfileViewer());  // runs inside the contact list's window
  const FakeDialogSurface* contactList = fake.dialogs.FakeSurfaceOf(*dlg.Dialogs().contactList);
  const FakeDialogSurface* viewer =
      fake.dialogs.FakeSurfaceOf(dlg.Dialogs().contactList->ProfileViewer());
  fake.system.existingMutexes.erase("Mutex:Lumivox");
  bool listClosedFirst = false;
  // A handler of the main window is on the stack (as while a modal dialog runs).
  surface.duringNextBox = [&] {
    dlg.OnTimer(6);
    listClosedFirst = contactList->closed && viewer->closed && dlg.Link() != nullptr;
  };
  dlg.OnCommand(32772, true);  // the exit question: the companion check runs inside it

  EXPECT_TRUE(listClosedFirst);
  EXPECT_EQ(dlg.Link(), nullptr);
  EXPECT_TRUE(surface.closed);
}

}  // namespace
}  // namespace parlino::testing
