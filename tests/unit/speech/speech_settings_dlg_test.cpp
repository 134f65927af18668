// "読み上げ設定" through a fake window: what it opens with, OK that saves and applies at once,
// Cancel that changes nothing, a file that cannot be written, and "試聴(&P)" speaking the
// example of the kind the user is on.
#include "speech/speech_settings_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "resource.h"
#include "resource_script.h"
#include "test_paths.h"

namespace parlino::testing {
namespace {

constexpr const char* kPath = "C:\\Parlino\\Parlino.ini";
constexpr int kSave = 3134, kCancel = 2, kEnter = 1, kListen = 3133;
constexpr int kMarkedOnly = 3130, kGlobalKeys = 3131, kWindowsSpeech = 3132, kHideWhenLocked = 3135;

int Box(AnnouncementKind kind) {
  return CSpeechSettingsDlg::KindControl(kind);
}

class SpeechSettingsDlgTest : public ::testing::Test {
 protected:
  // Shows the window; user plays the user on it.
  int Show(const std::function<void(FakeDialogSurface&)>& user) {
    fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface& window) {
      user(window);
      return mb::kIdCancel;
    };
    return fake.dialogs.RunModal(dlg, 0);
  }
  std::vector<std::string> Spoken() { return std::exchange(fake.speech.spoken, {}); }

  FakePlatform fake;
  Announcer announcer{fake.speech, fake.system};
  SpeechSettings settings;
  CSpeechSettingsDlg dlg{fake.platform, announcer, settings, kPath};
};

TEST_F(SpeechSettingsDlgTest, OpensWithEveryChoiceAsItStandsAndTheKindsCaptions) {
  settings.choices.spoken[static_cast<int>(AnnouncementKind::ChatMessage)] = false;
  settings.choices.spoken[static_cast<int>(AnnouncementKind::PresenceOnline)] = true;
  settings.windowsSpeech = true;
  Show([&](FakeDialogSurface& window) {
    for (const AnnouncementKindInfo& info : kAnnouncementKinds)
      EXPECT_EQ(window.Check(Box(info.kind)), settings.choices.IsSpoken(info.kind) ? 1 : 0)
          << info.iniKey;
    EXPECT_EQ(window.Text(Box(AnnouncementKind::CallRinging)),
              "着信がある時（鳴っている間くり返す）(&C)");
    EXPECT_EQ(window.Check(kMarkedOnly), 0);
    EXPECT_EQ(window.Check(kGlobalKeys), 0);
    EXPECT_EQ(window.Check(kWindowsSpeech), 1);
    EXPECT_EQ(window.Check(kHideWhenLocked), 1) << "on unless turned off";
    EXPECT_EQ(window.FocusedControl(), Box(AnnouncementKind::CallState));
  });
}

// OK writes the file at once and the announcer follows the new choices from then on.
TEST_F(SpeechSettingsDlgTest, OkSavesAndAppliesAtOnce) {
  const int result = Show([&](FakeDialogSurface& window) {
    window.SetCheck(Box(AnnouncementKind::ChatMessageShown), 0);
    window.SetCheck(Box(AnnouncementKind::PresenceOffline), 1);
    window.SetCheck(kMarkedOnly, 1);
    window.SetCheck(kGlobalKeys, 1);
    window.SetCheck(kHideWhenLocked, 0);
    dlg.OnCommand(kSave, false);
  });
  EXPECT_EQ(result, mb::kIdOk);
  const SpeechSettings saved = LoadSpeechSettings(fake.system, kPath);
  EXPECT_FALSE(saved.choices.IsSpoken(AnnouncementKind::ChatMessageShown));
  EXPECT_TRUE(saved.choices.IsSpoken(AnnouncementKind::PresenceOffline));
  EXPECT_TRUE(saved.choices.IsSpoken(AnnouncementKind::CallState));
  EXPECT_TRUE(saved.choices.presenceMarkedOnly);
  EXPECT_TRUE(saved.globalHotKeys);
  EXPECT_FALSE(saved.windowsSpeech);
  EXPECT_EQ(dlg.Chosen().choices.spoken, saved.choices.spoken) << "for the owner to put in force";
  EXPECT_TRUE(dlg.Chosen().globalHotKeys);
  EXPECT_FALSE(settings.globalHotKeys) << "the settings in force are the owner's to change";
  EXPECT_EQ(announcer.Choices().spoken, saved.choices.spoken);
  EXPECT_TRUE(announcer.Choices().presenceMarkedOnly);
  EXPECT_FALSE(saved.choices.bodiesHiddenWhenLocked);
  EXPECT_FALSE(announcer.Choices().bodiesHiddenWhenLocked);

  announcer.Announce({AnnouncementKind::ChatMessageShown, "こんにちは", "1"});
  EXPECT_TRUE(Spoken().empty()) << "a kind switched off says nothing";
}

// Cancel, Escape and Enter alone leave the file, the settings and the announcer as they were.
TEST_F(SpeechSettingsDlgTest, CancelEscapeAndEnterChangeNothing) {
  for (const int command : {kCancel, kEnter}) {
    Show([&](FakeDialogSurface& window) {
      window.SetCheck(Box(AnnouncementKind::CallState), 0);
      window.SetCheck(kWindowsSpeech, 1);
      dlg.OnCommand(command, false);
      EXPECT_EQ(window.closed, command == kCancel) << command;
    });
  }
  EXPECT_TRUE(fake.system.files.empty());
  EXPECT_TRUE(announcer.Choices().IsSpoken(AnnouncementKind::CallState));
}

// Choices that cannot be written still hold for this run; the user is told so.
TEST_F(SpeechSettingsDlgTest, AFileThatCannotBeWrittenIsReportedAndTheChoicesStillHold) {
  fake.system.unwritable.insert(kPath);
  const int result = Show([&](FakeDialogSurface& window) {
    window.SetCheck(Box(AnnouncementKind::KeyReadout), 0);
    dlg.OnCommand(kSave, false);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, CSpeechSettingsDlg::kSaveFailedText);
    EXPECT_EQ(window.messageBoxes[0].caption, "エラー");
    EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);
  });
  EXPECT_EQ(result, mb::kIdOk);
  EXPECT_FALSE(announcer.Choices().IsSpoken(AnnouncementKind::KeyReadout));
}

// The example is of the kind whose box has the focus, also when that kind is switched off;
// the button itself (focused by a click) speaks the kind the user was last on. Alt+P on a box
// speaks without moving the focus.
TEST_F(SpeechSettingsDlgTest, ListenSpeaksTheExampleOfTheKindTheUserIsOn) {
  settings.choices.spoken[static_cast<int>(AnnouncementKind::PresenceOnline)] = false;
  Show([&](FakeDialogSurface& window) {
    dlg.OnCommand(kListen, false);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"通話が終了しました"}));

    window.SetFocus(Box(AnnouncementKind::PresenceOnline));
    dlg.OnKeyUp('\t');
    window.SetFocus(kListen);
    dlg.OnCommand(kListen, false);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"山田さんがオンラインになりました"}));

    window.SetFocus(Box(AnnouncementKind::ChatMessageShown));
    EXPECT_TRUE(dlg.OnSysKeyDown('P'));
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"こんにちは"}));
    EXPECT_EQ(window.FocusedControl(), Box(AnnouncementKind::ChatMessageShown));

    window.SetFocus(kGlobalKeys);
    EXPECT_FALSE(dlg.OnSysKeyDown('P')) << "off a kind's box Alt+P is the button's";
    dlg.OnCommand(kListen, false);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"こんにちは"}));

    dlg.OnCommand(Box(AnnouncementKind::LoginState), false);  // clicked
    window.SetFocus(kListen);
    dlg.OnCommand(kListen, false);
    EXPECT_EQ(Spoken(),
              (std::vector<std::string>{"Skypeが終了したかユーザがログアウトしました。"}));
  });
  EXPECT_TRUE(announcer.History().empty()) << "examples are not announcements";
}

// The template shows the kinds' own captions, in the order of the kinds, each with its key (the
// manual's key chapter is made from the template).
TEST(SpeechSettingsTemplate, HoldsTheCaptionOfEveryKindInOrder) {
  const a11y::ResourceScript script =
      a11y::ReadResourceScript(test_paths::ReadSourceFile("resources/parlino.rc"),
                               test_paths::ReadSourceFile("resources/resource.h"));
  const a11y::DialogTemplate* found = nullptr;
  for (const a11y::DialogTemplate& dialog : script.dialogs)
    if (dialog.id == CSpeechSettingsDlg::kTemplateId)
      found = &dialog;
  ASSERT_NE(found, nullptr);
  std::vector<std::string> captions, expected;
  for (const a11y::ControlDescription& control : found->window.controls)
    if (control.id >= IDC_SPEECH_KIND_FIRST && control.id <= IDC_SPEECH_KIND_LAST)
      captions.push_back(std::to_string(control.id) + " " + control.text);
  for (const AnnouncementKindInfo& info : kAnnouncementKinds)
    expected.push_back(std::to_string(Box(info.kind)) + " " +
                       CSpeechSettingsDlg::KindCaption(info.kind));
  EXPECT_EQ(captions, expected);
}

}  // namespace
}  // namespace parlino::testing
