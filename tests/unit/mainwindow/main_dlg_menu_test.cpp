// The main window's menu commands: presence, option switches, the start-up shortcut, starting
// Skype, the secondary windows, help and about.
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"
#include "mainwindow/product_info.h"
#include "mainwindow/web_address.h"

namespace parlino::testing {
namespace {

using Opens = std::vector<std::pair<std::string, std::string>>;

// The shortcut tests look in the fake file table under this exact path. Both "C:\Startup\" and
// "C:\Startup" as start-up folder have to lead to it, so the code under test must add the
// separator only when it is missing.
constexpr const char* kShortcut = "C:\\Startup\\Parlino.lnk";
constexpr const char* kSkypeExe = "C:\\Program Files\\Skype\\Phone\\Skype.exe";

// Every test here begins with the main window already started by StartAttached. What is read only
// at start therefore needs another route: a second CMainDlg built inside the test, or
// WebPagesSettingTest, which fills the settings file before it calls Start.
class MenuTest : public MainDlgTest {
 protected:
  void SetUp() override { StartAttached(); }

  // The one message box shown since the last Clear, as "caption: text".
  std::string OnlyBox() const {
    // A wrong number of boxes comes back as text, for instance "(0 boxes)", so the caller's
    // comparison fails with a readable message and an empty list is never indexed.
    if (surface.messageBoxes.size() != 1)
      return "(" + std::to_string(surface.messageBoxes.size()) + " boxes)";
    const auto& box = surface.messageBoxes[0];
    // The flags must equal kIconError exactly. Any other value adds a suffix that no expected text
    // contains, so one comparison covers the count, caption, text and icon.
    return box.caption + ": " + box.text + (box.flags == mb::kIconError ? "" : " (no error icon)");
  }
};

TEST_F(MenuTest, PresenceCommandsSetTheOwnPresence) {
  // The whole list of sent texts is compared, so each command must send exactly one text and the
  // ids must stay in the order of the expected lines: the third, 32798, gives AWAY.
  for (int command : {32795, 32796, 32798, 32799, 32800, 32801})
    dlg.OnCommand(command, true);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"SET USERSTATUS OFFLINE", "SET USERSTATUS ONLINE",
                                              "SET USERSTATUS AWAY", "SET USERSTATUS NA",
                                              "SET USERSTATUS DND", "SET USERSTATUS INVISIBLE"}));
}

TEST_F(MenuTest, OptionSwitchesFlipTheirMarkAndTheirFieldBothWays) {
  // Each row ties a command id to the settings field it flips, through a pointer to member, so the
  // loop below can read the field without knowing its name. A new switch needs only a new row.
  const std::pair<int, int AppSettings::*> options[] = {
      {32803, &AppSettings::ViewMode},      {32857, &AppSettings::NoOffline},
      {32876, &AppSettings::noskypewindow}, {32900, &AppSettings::videoautostart},
      {32925, &AppSettings::tasktray},
  };
  AppSettings& settings = *dlg.Settings();
  for (const auto& [command, field] : options) {
    // The expectations follow from the starting value, so the defaults may change without breaking
    // the test. From 0 the field goes to 1 and back to 0, from 1 to 0 and back to 1; any other
    // start would fail at the second press.
    const int before = settings.*field;
    EXPECT_EQ(surface.IsMenuItemChecked(command), before == 1) << command;
    dlg.OnCommand(command, true);
    EXPECT_EQ(settings.*field, before == 1 ? 0 : 1) << command;
    EXPECT_EQ(surface.IsMenuItemChecked(command), before != 1) << command;
    dlg.OnCommand(command, true);
    EXPECT_EQ(settings.*field, before) << command;
    EXPECT_EQ(surface.IsMenuItemChecked(command), before == 1) << command;
  }
  // This option has no row in the table, so flipping the others must leave it alone.
  EXPECT_EQ(settings.onlymessage, 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(fake.system.files.count(kIniPath), 0u);  // the file is written only at shutdown
}

TEST_F(MenuTest, SkypeWindowOptionRunsTimerSevenAndSurvivesARestart) {
  EXPECT_FALSE(surface.TimerRunning(7));
  dlg.OnCommand(32876, true);
  ASSERT_TRUE(surface.TimerRunning(7));
  EXPECT_EQ(surface.timers[7], 50u);
  dlg.OnCommand(32876, true);
  EXPECT_FALSE(surface.TimerRunning(7));
  // The first two presses cancelled out, so this third one leaves the option on when Shutdown
  // writes the file.
  dlg.OnCommand(32876, true);
  dlg.Shutdown();
  EXPECT_NE(fake.system.files[kIniPath].find("noskypewindow=1\r\n"), std::string::npos);

  // The next run starts with the mark set and the timer running.
  NestingSurface next(kMainWindow);
  // The second dialog shares only the platform with the first, and with it the settings file just
  // written. Its surface and factory are new, so the mark and the timer can come only from that
  // file.
  RecordingDialogFactory nextFactory;
  CMainDlg again(fake.platform, nextFactory);
  ASSERT_TRUE(again.OnInit(next));
  EXPECT_TRUE(next.IsMenuItemChecked(32876));
  EXPECT_EQ(next.timers[7], 50u);
}

TEST_F(MenuTest, DisplayNameSwitchRenamesThePartnerShown) {
  dlg.Link()->friends["hanako"] = Contact("佐藤 花子", "ONLINE");
  ChoosePartner("hanako");
  EXPECT_EQ(surface.Text(1135), "佐藤 花子");
  dlg.OnCommand(32803, true);
  EXPECT_EQ(surface.Text(1135), "hanako");
  dlg.OnCommand(32803, true);
  EXPECT_EQ(surface.Text(1135), "佐藤 花子");
}

TEST_F(MenuTest, StartupCommandCreatesAndDeletesTheShortcutAndNoSetting) {
  // This has to be a copy: a reference would follow the live settings, and the comparison at the
  // end would set the object against itself.
  const AppSettings before = *dlg.Settings();
  EXPECT_FALSE(surface.IsMenuItemChecked(32938));
  dlg.OnCommand(32938, true);
  EXPECT_EQ(fake.system.files[kShortcut], "shortcut to C:\\Parlino\\Parlino.exe");
  EXPECT_TRUE(surface.IsMenuItemChecked(32938));
  dlg.OnCommand(32938, true);
  // Asking with count leaves the table as it is, whereas indexing a missing path would add an
  // empty entry and make the shortcut seem to exist.
  EXPECT_EQ(fake.system.files.count(kShortcut), 0u);
  EXPECT_FALSE(surface.IsMenuItemChecked(32938));
  EXPECT_TRUE(surface.messageBoxes.empty());
  const AppSettings& after = *dlg.Settings();
  EXPECT_EQ(std::make_tuple(after.ViewMode, after.NoOffline, after.noskypewindow,
                            after.videoautostart, after.tasktray, after.onlymessage),
            std::make_tuple(before.ViewMode, before.NoOffline, before.noskypewindow,
                            before.videoautostart, before.tasktray, before.onlymessage));
}

TEST_F(MenuTest, StartupMarkFollowsTheShortcutNotTheRequest) {
  // The folder cannot be found: nothing is created and the mark stays clear.
  fake.system.startupFolder.clear();
  dlg.OnCommand(32938, true);
  EXPECT_FALSE(surface.IsMenuItemChecked(32938));
  EXPECT_EQ(OnlyBox(),
            "エラー: スタートアップに登録できませんでした。"
            "スタートアップフォルダに書き込めるか確認してください。");
  // OnlyBox and the size check below count the boxes since the last Clear, so each part of this
  // test has to start from none.
  Clear();

  // The shell refuses to save the shortcut.
  fake.system.startupFolder = "C:\\Startup";  // without the trailing separator
  fake.system.shortcutsWork = false;
  dlg.OnCommand(32938, true);
  EXPECT_FALSE(surface.IsMenuItemChecked(32938));
  EXPECT_EQ(surface.messageBoxes.size(), 1u);
  Clear();

  // A shortcut made meanwhile by someone else: the clear mark asks to create, which it is.
  fake.system.files[kShortcut] = "made elsewhere";
  // shortcutsWork is not set back to true before this, so the mark and the absence of a box rest
  // on the shortcut being there, not on the shell having saved one.
  dlg.OnCommand(32938, true);
  EXPECT_TRUE(surface.IsMenuItemChecked(32938));
  EXPECT_TRUE(surface.messageBoxes.empty());
}

TEST_F(MenuTest, StartupItemStartsCheckedOnlyWhenTheShortcutExists) {
  struct Case {
    std::string folder;
    bool shortcut;
    bool checked;
  };
  // The mark needs both a known folder and a file in it. In the third case the file exists, but
  // with no folder to look in the mark stays clear.
  for (const Case& c : {Case{"C:\\Startup\\", true, true}, Case{"C:\\Startup\\", false, false},
                        Case{"", true, false}}) {
    // The mark under test is set during OnInit, so every case gets a fresh machine whose folder
    // and file are in place before the dialog starts.
    FakePlatform machine;
    machine.system.existingMutexes.insert("Mutex:Lumivox");
    machine.system.startupFolder = c.folder;
    if (c.shortcut)
      machine.system.files[kShortcut] = "shortcut";
    FakeDialogSurface window(kMainWindow);
    CMainDlg main(machine.platform);
    ASSERT_TRUE(main.OnInit(window));
    EXPECT_EQ(window.IsMenuItemChecked(32938), c.checked) << c.folder << c.shortcut;
  }
}

TEST_F(MenuTest, StartSkypeOpensOnlyAnExistingProgram) {
  fake.system.files[kSkypeExe] = "program";
  dlg.OnCommand(32861, true);
  EXPECT_EQ(fake.system.shellOpens, (Opens{{kSkypeExe, ""}}));
  EXPECT_TRUE(surface.messageBoxes.empty());

  struct Case {
    const char* what;
    std::string path;
    bool exists;
    // As with ShellExecute, a result above 32 means success. The first two cases use 42, so their
    // error box can come only from the path check; 31 makes the shell itself fail.
    std::intptr_t shellResult;
    // The message is the same in all three cases, so this tells whether the path was refused
    // beforehand or the shell was asked and failed.
    bool handedToShell;
  };
  for (const Case& c : {Case{"empty", "", false, 42, false},
                        Case{"points nowhere", "C:\\Gone\\Skype.exe", false, 42, false},
                        Case{"shell fails", kSkypeExe, true, 31, true}}) {
    Clear();
    fake.system.shellOpens.clear();
    dlg.Link()->skypePath = c.path;
    if (!c.exists)
      fake.system.files.erase(c.path);
    fake.system.shellOpenResult = c.shellResult;
    dlg.OnCommand(32861, true);
    EXPECT_EQ(OnlyBox(), "エラー: Skypeを起動できません。") << c.what;
    EXPECT_EQ(fake.system.shellOpens.size(), c.handedToShell ? 1u : 0u) << c.what;
  }
}

TEST_F(MenuTest, WindowCommandsShowTheirDialogsModallyOverTheMainWindow) {
  const std::pair<int, const Dialog*> commands[] = {
      {32771, factory.profile},
      {32780, factory.addContact},
      {32804, factory.contactList},
      {32841, factory.callStatusList},
  };
  for (const auto& [command, dialog] : commands) {
    // Cleared on each pass, so that the size check and index 0 refer to the current command alone.
    fake.dialogs.modalRuns.clear();
    dlg.OnCommand(command, true);
    ASSERT_EQ(fake.dialogs.modalRuns.size(), 1u) << command;
    EXPECT_EQ(fake.dialogs.modalRuns[0].dialog, dialog) << command;
    EXPECT_EQ(fake.dialogs.modalRuns[0].owner, kMainWindow) << command;
  }
}

TEST_F(MenuTest, WebPagesAreHttpsAddressesOpenedWithTheDefaultVerb) {
  EXPECT_TRUE(IsHttpsAddress(product::kHomePageAddress));
  EXPECT_TRUE(IsHttpsAddress(product::kFeedbackAddress));
  fake.system.shellOpenResult = 2;  // the result is not looked at
  dlg.OnCommand(32825, true);
  dlg.OnCommand(32845, true);
  EXPECT_EQ(fake.system.shellOpens,
            (Opens{{product::kHomePageAddress, ""}, {product::kFeedbackAddress, ""}}));
  EXPECT_TRUE(surface.messageBoxes.empty());
}

// The two addresses as "Parlino.ini" gives them at start: the built-in ones when the keys are
// missing or empty, the user's when they are https addresses, and none (the error box) for
// anything else, which is never handed to the shell.
struct WebPagesCase {
  // When empty, no settings file is created at all, which differs from a file without the keys.
  std::string ini;
  std::string homeOpened;      // empty: the error box instead
  std::string feedbackOpened;  // empty: the error box instead
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WebPagesCase. It prints the settings text with its line ends escaped, which identifies a failing
// case on one line.
void PrintTo(const WebPagesCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.ini);
}

// Derived from MainDlgTest rather than MenuTest, whose SetUp would start the window before the
// test could write the settings file.
class WebPagesSettingTest : public MainDlgTest,
                            public ::testing::WithParamInterface<WebPagesCase> {};

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa". Case matters.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST_P(WebPagesSettingTest, TheSettingsFileNamesThePagesAndOnlyHttpsAddressesAreOpened) {
  const WebPagesCase& c = GetParam();
  if (!c.ini.empty())
    fake.system.files[kIniPath] = c.ini;
  ASSERT_TRUE(Start());
  fake.system.shellOpenResult = 42;
  dlg.OnCommand(32825, true);
  dlg.OnCommand(32845, true);
  Opens expected;
  // The home page command runs first, so the expected list keeps that order and leaves out refused
  // pages. With a bad home page and a good feedback address, one open and one box remain.
  for (const std::string& opened : {c.homeOpened, c.feedbackOpened})
    if (!opened.empty())
      expected.emplace_back(opened, "");
  EXPECT_EQ(fake.system.shellOpens, expected);
  const std::size_t refused =
      (c.homeOpened.empty() ? 1u : 0u) + (c.feedbackOpened.empty() ? 1u : 0u);
  ASSERT_EQ(surface.messageBoxes.size(), refused);
  for (const auto& box : surface.messageBoxes)
    EXPECT_EQ(box.text, "ホームページを表示できません。アドレスが正しくありません。");

  // Read only: the options are written at shutdown, the two keys only stay as the user wrote them.
  dlg.Shutdown();
  const std::string& written = fake.system.files[kIniPath];
  EXPECT_NE(written.find("ViewMode="), std::string::npos);
  // Equal counts show that no address key was added or dropped: a file with both keys must still
  // hold two, a missing file none. "HOMEPAGEADDRESS" is not matched and counts as zero on both
  // sides.
  EXPECT_EQ(Count(written, "Address"), Count(c.ini, "Address")) << written;
}

const std::string kHome = product::kHomePageAddress;
const std::string kFeedback = product::kFeedbackAddress;

// The rows also fix how the file is read. A value of blanks counts as empty, section and key names
// ignore case, blanks around the key and quotes around the value are dropped, a UTF-8 byte order
// mark is skipped, and keys outside [General] have no effect. An address followed by a space and
// more text is refused whole, not cut at the space.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebPagesSettingTest,
    ::testing::Values(
        WebPagesCase{"", kHome, kFeedback},
        WebPagesCase{"[General]\r\nViewMode=1\r\n", kHome, kFeedback},
        WebPagesCase{"[General]\r\nhomePageAddress=\r\nfeedbackAddress=  \r\n", kHome, kFeedback},
        WebPagesCase{"[General]\r\nhomePageAddress=https://help.example.jp/\r\n"
                     "feedbackAddress=https://help.example.jp/form?app=parlino\r\n",
                     "https://help.example.jp/", "https://help.example.jp/form?app=parlino"},
        WebPagesCase{"[general]\r\n HOMEPAGEADDRESS = \"https://help.example.jp/\"\r\n",
                     "https://help.example.jp/", kFeedback},
        WebPagesCase{"\xEF\xBB\xBF[General]\r\nfeedbackAddress=https://bom.example/\r\n", kHome,
                     "https://bom.example/"},
        WebPagesCase{"[General]\r\nhomePageAddress=http://help.example.jp/\r\n"
                     "feedbackAddress=C:\\Windows\\notepad.exe\r\n",
                     "", ""},
        WebPagesCase{"[General]\r\nhomePageAddress=https://help.example.jp/ /c del\r\n", "",
                     kFeedback},
        WebPagesCase{"[Other]\r\nhomePageAddress=https://other.example/\r\n", kHome, kFeedback}));

TEST(WebAddressTest, OnlyPlainHttpsAddressesPass) {
  // The scheme must be in lower case and the host must have no empty part, while a port, query and
  // fragment are allowed. An "@" is refused because the text before it is user information and the
  // real host comes after it. Blanks, quotes, backslashes and non-ASCII characters fail even in
  // the path.
  const std::pair<const char*, bool> cases[] = {
      {"https://lumivox.example/", true},
      {"https://lumivox.example", true},
      {"https://www.lumivox.example:8443/parlino/feedback/?from=menu#top", true},
      {"http://lumivox.example/", false},
      {"HTTPS://lumivox.example/", false},
      {"https://", false},
      {"https:///path", false},
      {"https://.example/", false},
      {"https://a..example/", false},
      {"https://lumivox.example@evil.example/", false},
      {"https://lumivox.example/ -argument", false},
      {"https://lumivox.example/\"quoted\"", false},
      {"https://lumivox.example/\\share", false},
      {"https://lumivox.example/ページ", false},
      {"C:\\Windows\\notepad.exe", false},
      {"file:///C:/Windows/", false},
      {"", false},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(IsHttpsAddress(text), expected) << text;
}

TEST_F(MenuTest, AboutFromTheHelpMenuShowsTheAboutBox) {
  std::vector<int> templates;
  // The hook plays the user while the box is up: it notes which template was shown, then closes
  // it. It captures the local list by reference, so the command has to run within this test.
  fake.dialogs.onModal = [&](Dialog& shown, FakeDialogSurface&) {
    templates.push_back(shown.TemplateId());
    shown.OnCommand(2, false);  // Escape closes it
    return 0;
  };
  dlg.OnCommand(32773, true);
  EXPECT_EQ(templates, std::vector<int>{100});
  // With no modal run recorded, at throws and the test fails cleanly, where plain indexing would
  // be undefined.
  EXPECT_EQ(fake.dialogs.modalRuns.at(0).owner, kMainWindow);
}

TEST_F(MenuTest, CommandsAfterShutdownDoNothing) {
  // The program has to exist here, otherwise the start command would open nothing even in a
  // running window and the check below would prove nothing.
  fake.system.files[kSkypeExe] = "program";
  dlg.Shutdown();
  // Clearing comes after Shutdown, so that nothing recorded while closing is taken for the effect
  // of a later command.
  Clear();
  fake.system.files.erase(kShortcut);
  for (int command : {32796, 32803, 32876, 32938, 32861, 32771, 32865, 32825, 32773})
    dlg.OnCommand(command, true);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(fake.system.shellOpens.empty());
  EXPECT_TRUE(fake.dialogs.modalRuns.empty());
  EXPECT_TRUE(factory.TakeCalls().empty());
  EXPECT_EQ(fake.system.files.count(kShortcut), 0u);
}

}  // namespace
}  // namespace parlino::testing
