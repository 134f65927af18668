// The main window's speech: the settings and the marks read at start-up and handed to the
// announcer, the repeat key, and the keys and commands that open the speech windows.
#include <set>
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"
#include "resource.h"

namespace parlino::testing {
namespace {

constexpr int kKeyShift = 0x10;

class MainDlgSpeechTest : public MainDlgTest {
 protected:
  // The dialogs run modally since the last call, then forgotten.
  std::vector<const Dialog*> Opened() {
    std::vector<const Dialog*> opened;
    for (const auto& run : fake.dialogs.modalRuns)
      opened.push_back(run.dialog);
    fake.dialogs.modalRuns.clear();
    return opened;
  }
  const Dialog* SettingsWindow() const { return dlg.Dialogs().speechSettings.get(); }
  const Dialog* HistoryWindow() const { return dlg.Dialogs().speechHistory.get(); }
};

TEST_F(MainDlgSpeechTest, StartUpHandsTheSavedChoicesAndMarksToTheAnnouncer) {
  fake.system.files[kIniPath] =
      "[General]\r\nViewMode=1\r\n[Speech]\r\nSpeakKeyReadout=0\r\nSpeakPresenceOnline=1\r\n"
      "PresenceMarkedOnly=1\r\nGlobalHotKeys=1\r\n";
  fake.system.files["C:\\Parlino\\MarkedContacts.txt"] = "hanako\r\nbob\r\n";
  StartAttached();
  const SpeechChoices& choices = dlg.Announcements().Choices();
  EXPECT_FALSE(choices.IsSpoken(AnnouncementKind::KeyReadout));
  EXPECT_TRUE(choices.IsSpoken(AnnouncementKind::PresenceOnline));
  EXPECT_TRUE(choices.IsSpoken(AnnouncementKind::CallState));
  EXPECT_TRUE(choices.presenceMarkedOnly);
  EXPECT_TRUE(dlg.SpeechOptions().globalHotKeys);
  EXPECT_EQ(dlg.Announcements().MarkedContacts(), (std::set<std::string>{"bob", "hanako"}));
  EXPECT_EQ(dlg.Marks().Names(), (std::set<std::string>{"bob", "hanako"}));
}

// R says the last announcement again, whatever other modifier is held; Shift+R and the menu
// open the history; the settings open from the menu.
TEST_F(MainDlgSpeechTest, RepeatKeyAndTheSpeechWindows) {
  StartAttached();
  EXPECT_TRUE(dlg.OnKeyDown('R'));
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"Skypeに接続しました"}))
      << "the attach was the last announcement";

  dlg.Announcements().Announce({AnnouncementKind::CallState, "通話が終了しました", ""});
  Spoken();
  EXPECT_TRUE(dlg.OnKeyDown('R'));
  dlg.OnCommand(ID_SPEECH_REPEAT, true);
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"通話が終了しました", "通話が終了しました"}));
  EXPECT_TRUE(Opened().empty());

  surface.heldKeys.insert(kKeyShift);
  EXPECT_TRUE(dlg.OnKeyDown('R'));
  surface.heldKeys.clear();
  dlg.OnCommand(ID_SPEECH_HISTORY, true);
  dlg.OnCommand(ID_SPEECH_SETTINGS, true);
  EXPECT_EQ(Opened(),
            (std::vector<const Dialog*>{HistoryWindow(), HistoryWindow(), SettingsWindow()}));
  EXPECT_TRUE(Spoken().empty()) << "opening the history repeats nothing";
  EXPECT_EQ(fake.dialogs.modalRuns.size(), 0u);
}

// OK in the settings window puts what it saved in force in the main window; Cancel does not.
TEST_F(MainDlgSpeechTest, TheSettingsWindowsOkPutsTheChoicesInForce) {
  StartAttached();
  for (const int button : {2, IDC_SPEECH_SAVE}) {
    fake.dialogs.onModal = [&](Dialog& window, FakeDialogSurface& surface) {
      surface.SetCheck(IDC_SPEECH_GLOBAL_KEYS, 1);
      window.OnCommand(button, false);
      return mb::kIdCancel;
    };
    dlg.OnCommand(ID_SPEECH_SETTINGS, true);
    EXPECT_EQ(dlg.SpeechOptions().globalHotKeys, button == IDC_SPEECH_SAVE) << button;
  }
  EXPECT_TRUE(LoadSpeechSettings(fake.system, kIniPath).globalHotKeys);
}

}  // namespace
}  // namespace parlino::testing
