/*
 * Runs the main window's OnInit on a fake Windows and a fake Skype and checks what it leaves
 * behind, both when the start succeeds and when it ends early. The tests arrange mutexes, files
 * and window properties first and then start, since OnInit reads them during the call. A start
 * that ends early returns false and closes the window, and the tests check how little it has
 * touched by then. A missing Skype is different: it is reported, but the program stays open.
 */
#include <map>
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

// Checks the state after a start with the companion running, Skype installed and no options file.
// Fonts and timers are compared as whole maps, so an extra entry fails the test just as a missing
// one does.
TEST_F(MainDlgTest, NormalStartSetsUpTheWindowInOrder) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(surface.closed);
  EXPECT_TRUE(surface.messageBoxes.empty());
  EXPECT_EQ(dlg.ready, 1);

  EXPECT_EQ(fake.system.events, std::vector<std::string>{"create mutex Mutex:Parlino"});
  EXPECT_EQ(fake.system.ownedMutexes.count("Mutex:Parlino"), 1u);
  EXPECT_EQ((fake.system.properties[{kMainWindow, "ParlinoDubleRunningCheck"}]), 1);
  // This is the lookup by name and value that lets a second instance find this window, so the
  // value 1 matters as much as the name.
  EXPECT_EQ(fake.system.FindWindowWithProperty("ParlinoDubleRunningCheck", 1, 0), kMainWindow);

  // The id is 16 because Windows uses the low four bits of a system menu command itself, so an own
  // item needs a multiple of 16.
  EXPECT_EQ(surface.systemMenu,
            (std::vector<std::pair<int, std::string>>{{16, "バージョン情報 Parlino(&A)..."}}));
  // Until Skype tells them, the own name and presence are being checked.
  EXPECT_EQ(surface.caption, "Parlino: 確認中 (確認中)");
  EXPECT_EQ(surface.Text(1133), "");
  EXPECT_EQ(surface.Text(1134), "");
  EXPECT_EQ(surface.controls[1124].bitmap, 173);

  const std::map<int, int> expectedFonts = {
      {1139, 0}, {1140, 0}, {1141, 0}, {1142, 0}, {1143, 0}, {1144, 0}, {1133, 2}, {1134, 2},
      {1135, 2}, {1136, 2}, {1137, 2}, {1138, 2}, {1117, 3}, {1053, 3}, {1001, 3}, {1002, 3}};
  std::map<int, int> fonts;
  // Collects the controls that were given a font; a negative index means that none was set.
  for (const auto& [id, control] : surface.controls) {
    if (control.font >= 0)
      fonts[id] = control.font;
  }
  EXPECT_EQ(fonts, expectedFonts);

  // The book starts with one placeholder entry under "-", which is also the current partner. It
  // holds group key "0", so the first real group gets "1".
  ASSERT_EQ(dlg.Book().Calls().size(), 1u);
  const CallEntry& none = dlg.Book().Calls().at("-");
  EXPECT_EQ(none.callId, "0");
  EXPECT_EQ(none.groupKey, "0");
  EXPECT_EQ(none.participants[0], "-");
  EXPECT_EQ(none.displayName, "未選択");
  EXPECT_EQ(none.state, 0);
  EXPECT_EQ(dlg.currentPartner, "-");
  EXPECT_EQ(dlg.Book().NextGroupKey(), "1");
  EXPECT_EQ(dlg.callButtonStarts, 1);
  EXPECT_EQ(dlg.connected, 0);
  EXPECT_FALSE(surface.IsMenuItemEnabled(32841));  // no call under way
  EXPECT_FALSE(surface.IsMenuItemEnabled(32865));  // no call waiting

  // Timer ids with their periods in milliseconds; 6, for example, looks for the companion every
  // five seconds. Timer 7 is absent because it depends on an option that the next test sets.
  EXPECT_EQ(surface.timers,
            (std::map<int, unsigned>{
                {1, 1000}, {2, 3000}, {6, 5000}, {8, 2000}, {10, 2000}, {11, 120000}}));

  ASSERT_NE(dlg.Link(), nullptr);
  EXPECT_EQ(dlg.Link()->ownerWindow, kMainWindow);
  EXPECT_EQ(dlg.Link()->echoOutgoing, 0);
  EXPECT_EQ(fake.transport.discoverBroadcasts, std::vector<WindowHandle>{kMainWindow});
  EXPECT_TRUE(fake.transport.sent.empty());  // nothing is sent before Skype attaches
  EXPECT_TRUE(fake.system.files.empty());    // the options file is only read at start
}

TEST_F(MainDlgTest, MenuMarksFollowTheOptionsFileAndTheStartupShortcut) {
  struct Case {
    std::string ini;
    bool shortcut;
    std::map<int, bool> marks;
    bool skypeWindowTimer;
  };
  // An empty ini means that no file is written at all, and 32803 is then marked, as it is by
  // default. ViewMode=0 and ViewMode=2 both clear it. Item 32938 follows the shortcut, not the
  // file: it is marked in the second row alone, where the shortcut exists.
  const std::vector<Case> cases = {
      {"",
       false,
       {{32803, true},
        {32857, false},
        {32876, false},
        {32900, false},
        {32925, false},
        {32938, false}},
       false},
      {"[General]\r\nViewMode=0\r\nNoOffline=1\r\nnoskypewindow=1\r\nvideoautostart=1\r\n"
       "tasktray=1\r\n",
       true,
       {{32803, false}, {32857, true}, {32876, true}, {32900, true}, {32925, true}, {32938, true}},
       true},
      // Values other than 1 are kept but do not set a mark.
      {"[General]\r\nViewMode=2\r\nnoskypewindow=2\r\n",
       false,
       {{32803, false},
        {32857, false},
        {32876, false},
        {32900, false},
        {32925, false},
        {32938, false}},
       false},
  };
  for (const auto& c : cases) {
    FakePlatform machine;
    // Without the companion's mutex OnInit would stop with GE002 before the marks could be
    // compared.
    machine.system.existingMutexes.insert("Mutex:Lumivox");
    if (!c.ini.empty())
      machine.system.files[kIniPath] = c.ini;
    if (c.shortcut)
      machine.system.files["C:\\Startup\\Parlino.lnk"] = "link";
    FakeDialogSurface window(kMainWindow);
    CMainDlg main(machine.platform);
    ASSERT_TRUE(main.OnInit(window));
    std::map<int, bool> marks;
    for (int id : {32803, 32857, 32876, 32900, 32925, 32938})
      marks[id] = window.IsMenuItemChecked(id);
    EXPECT_EQ(marks, c.marks) << c.ini;
    EXPECT_EQ(window.TimerRunning(7), c.skypeWindowTimer) << c.ini;
    if (c.skypeWindowTimer) {
      EXPECT_EQ(window.timers[7], 50u);
    }
  }
}

// The first folder has no backslash at its end, so one must be added to reach Startup\Parlino.lnk.
// The second machine has no startup folder: joining an empty folder with the name would give plain
// Parlino.lnk, a file that exists there and must not count.
TEST_F(MainDlgTest, StartupFolderWithoutTrailingBackslashAndMissingFolder) {
  fake.system.startupFolder = "C:\\Users\\me\\Startup";
  fake.system.files["C:\\Users\\me\\Startup\\Parlino.lnk"] = "link";
  ASSERT_TRUE(Start());
  EXPECT_TRUE(surface.IsMenuItemChecked(32938));

  FakePlatform machine;
  machine.system.existingMutexes.insert("Mutex:Lumivox");
  machine.system.startupFolder = "";
  machine.system.files["Parlino.lnk"] = "a file in the current folder is not the shortcut";
  FakeDialogSurface window(kMainWindow);
  CMainDlg main(machine.platform);
  ASSERT_TRUE(main.OnInit(window));
  EXPECT_FALSE(window.IsMenuItemChecked(32938));
}

TEST_F(MainDlgTest, SecondInstanceRestoresTheFirstAndEndsSilently) {
  constexpr WindowHandle kFirst = 0x9999;
  fake.system.existingMutexes.insert("Mutex:Parlino");
  // A decoy window with the same property but the value 0. The search must pass over it and
  // restore kFirst, whose value is 1.
  fake.system.properties[{0x5555, "ParlinoDubleRunningCheck"}] = 0;
  fake.system.properties[{kFirst, "ParlinoDubleRunningCheck"}] = 1;

  EXPECT_FALSE(Start());
  EXPECT_TRUE(surface.closed);
  EXPECT_EQ(surface.closeResult, 1);
  EXPECT_EQ(fake.system.restored, std::vector<WindowHandle>{kFirst});
  EXPECT_TRUE(surface.messageBoxes.empty());
  // The first instance keeps its mutex; this one sets no property and writes nothing.
  EXPECT_EQ(fake.system.events, std::vector<std::string>{"create mutex Mutex:Parlino"});
  EXPECT_EQ(fake.system.existingMutexes.count("Mutex:Parlino"), 1u);
  EXPECT_EQ(fake.system.properties.count({kMainWindow, "ParlinoDubleRunningCheck"}), 0u);
  EXPECT_TRUE(fake.system.files.empty());
  EXPECT_TRUE(fake.transport.discoverBroadcasts.empty());
  EXPECT_EQ(dlg.Link(), nullptr);
  EXPECT_EQ(dlg.ready, 0);
}

// The mutex exists but no window carries the property, as when the first instance has not yet
// marked its window. There is nothing to restore, and the start must end all the same.
TEST_F(MainDlgTest, SecondInstanceWithoutAFindableFirstStillEnds) {
  fake.system.existingMutexes.insert("Mutex:Parlino");
  EXPECT_FALSE(Start());
  EXPECT_TRUE(surface.closed);
  EXPECT_TRUE(fake.system.restored.empty());
  EXPECT_TRUE(surface.messageBoxes.empty());
}

// The program's own mutex is created before the earlier edition is looked for, so this way out has
// to release it again. The events show that pair in order, and the empty properties show that the
// window was not marked yet.
TEST_F(MainDlgTest, EarlierEditionRunningEndsSilentlyBeforeMarkingTheWindow) {
  fake.system.existingMutexes.insert("Mutex:Tonebuddy");
  EXPECT_FALSE(Start());
  EXPECT_TRUE(surface.closed);
  EXPECT_EQ(surface.closeResult, 1);
  EXPECT_TRUE(surface.messageBoxes.empty());
  EXPECT_TRUE(fake.system.properties.empty());
  EXPECT_EQ(fake.system.events, (std::vector<std::string>{"create mutex Mutex:Parlino",
                                                          "release mutex Mutex:Parlino"}));
  EXPECT_TRUE(fake.system.files.empty());
  EXPECT_TRUE(fake.transport.discoverBroadcasts.empty());
}

TEST_F(MainDlgTest, CompanionMissingShowsGe002AndEndsWithoutWritingOptions) {
  fake.system.existingMutexes.erase("Mutex:Lumivox");
  fake.system.files[kIniPath] = "[General]\r\ntasktray=1\r\n";
  EXPECT_FALSE(Start());
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].text, kGe002);
  EXPECT_EQ(surface.messageBoxes[0].caption, "エラー");
  EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconError);
  EXPECT_TRUE(surface.closed);
  EXPECT_EQ(surface.closeResult, 1);
  // Comparing the whole file map shows that the user's options are unchanged and that no other
  // file, such as a log, was created.
  EXPECT_EQ(fake.system.files,
            (std::map<std::string, std::string>{{kIniPath, "[General]\r\ntasktray=1\r\n"}}));
  EXPECT_TRUE(fake.transport.discoverBroadcasts.empty());
  EXPECT_TRUE(surface.timers.empty());
  // The mutex must be given up here, or a later start could take this ended one for a running
  // first instance.
  EXPECT_EQ(fake.system.ownedMutexes.count("Mutex:Parlino"), 0u);
  EXPECT_EQ(dlg.ready, 0);
}

// The two boxes come in a fixed order, I001 first and then GE001, and neither ends the program. No
// discover broadcast goes out, but timer 2 keeps running.
TEST_F(MainDlgTest, SkypeMissingShowsI001ThenGe001AndKeepsRunning) {
  fake.system.skypePath.reset();
  ASSERT_TRUE(Start());
  ASSERT_EQ(surface.messageBoxes.size(), 2u);
  EXPECT_EQ(surface.messageBoxes[0].text, "Error:I001 Skypeがインストールされていません。");
  EXPECT_EQ(surface.messageBoxes[0].caption, "インストールエラー");
  EXPECT_EQ(surface.messageBoxes[1].text, kGe001);
  EXPECT_EQ(surface.messageBoxes[1].caption, "エラー");
  EXPECT_EQ(surface.messageBoxes[1].flags, mb::kIconError);
  EXPECT_FALSE(surface.closed);
  EXPECT_EQ(dlg.ready, 1);
  EXPECT_TRUE(fake.transport.discoverBroadcasts.empty());
  EXPECT_TRUE(surface.TimerRunning(2));  // a Skype installed later is still found
  EXPECT_TRUE(surface.TimerRunning(6));
}

}  // namespace
}  // namespace parlino::testing
