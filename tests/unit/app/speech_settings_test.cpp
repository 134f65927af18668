// What the speech settings window keeps in "Parlino.ini": the defaults, the keys, the round trip
// beside the other options, and what a damaged or unwritable file gives.
#include "app/speech_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app_settings.h"
#include "fakes/fake_system_services.h"

namespace parlino {
namespace {

constexpr const char* kPath = "C:\\Parlino\\Parlino.ini";

// What the defaults write, key by key: the names are what users' files keep.
constexpr const char* kDefaultSection =
    "[Speech]\r\n"
    "SpeakCallState=1\r\nSpeakCallRefused=1\r\nSpeakCallRinging=1\r\nSpeakCallConnected=1\r\n"
    "SpeakConference=1\r\nSpeakChatMessage=1\r\nSpeakChatMessageShown=1\r\n"
    "SpeakChatWindowAdded=1\r\nSpeakChatNotice=1\r\nSpeakSearchProgress=1\r\n"
    "SpeakKeyReadout=1\r\nSpeakLoginState=1\r\nSpeakPresenceOnline=0\r\n"
    "SpeakPresenceOffline=0\r\nPresenceMarkedOnly=0\r\nHideChatWhenLocked=1\r\nGlobalHotKeys=0\r\n"
    "WindowsSpeech=0\r\n";

void ExpectSame(const SpeechSettings& a, const SpeechSettings& b) {
  EXPECT_EQ(a.choices.spoken, b.choices.spoken);
  EXPECT_EQ(a.choices.presenceMarkedOnly, b.choices.presenceMarkedOnly);
  EXPECT_EQ(a.choices.bodiesHiddenWhenLocked, b.choices.bodiesHiddenWhenLocked);
  EXPECT_EQ(a.globalHotKeys, b.globalHotKeys);
  EXPECT_EQ(a.windowsSpeech, b.windowsSpeech);
}

TEST(SpeechSettings, WithoutAFileEveryKindIsAsItsTableSaysAndTheOutsideChoicesAreOff) {
  testing::FakeSystemServices system;
  const SpeechSettings read = LoadSpeechSettings(system, kPath);
  for (const AnnouncementKindInfo& info : kAnnouncementKinds)
    EXPECT_EQ(read.choices.IsSpoken(info.kind), info.onByDefault) << info.iniKey;
  EXPECT_FALSE(read.choices.presenceMarkedOnly);
  EXPECT_TRUE(read.choices.bodiesHiddenWhenLocked);
  EXPECT_FALSE(read.globalHotKeys);
  EXPECT_FALSE(read.windowsSpeech);

  ASSERT_TRUE(SaveSpeechSettings(read, system, kPath));
  EXPECT_EQ(system.files[kPath], kDefaultSection);
}

// Every value flipped comes back as written, and the options of "General" (written at shutdown,
// before or after) stay beside the section.
TEST(SpeechSettings, RoundTripKeepsEveryChoiceAndTheOtherOptions) {
  testing::FakeSystemServices system;
  system.files[kPath] = "[General]\r\nViewMode=0\r\ndebugMode=1\r\n";
  SpeechSettings written;
  for (bool& spoken : written.choices.spoken)
    spoken = !spoken;
  written.choices.presenceMarkedOnly = true;
  written.choices.bodiesHiddenWhenLocked = false;
  written.globalHotKeys = true;
  written.windowsSpeech = true;
  ASSERT_TRUE(SaveSpeechSettings(written, system, kPath));
  ExpectSame(LoadSpeechSettings(system, kPath), written);

  AppSettings options;
  LoadSettings(options, system, kPath);
  EXPECT_EQ(options.ViewMode, 0);
  options.tasktray = 1;
  ASSERT_TRUE(SaveSettings(options, system, kPath));
  ExpectSame(LoadSpeechSettings(system, kPath), written);
  EXPECT_NE(system.files[kPath].find("debugMode=1\r\n"), std::string::npos);

  // Saved again with other choices, each key is changed in place, never repeated.
  SpeechSettings again;
  ASSERT_TRUE(SaveSpeechSettings(again, system, kPath));
  ExpectSame(LoadSpeechSettings(system, kPath), again);
  const std::string& file = system.files[kPath];
  EXPECT_EQ(file.find("GlobalHotKeys"), file.rfind("GlobalHotKeys"));
}

// A switch is 1 or 0. Anything else is damage and gives the default, whichever way the
// default goes: a damaged file never silences calls nor turns on what takes keys or speech
// from outside the program.
TEST(SpeechSettings, DamagedValuesGiveTheDefaults) {
  struct Case {
    const char* value;
    bool callState;  // on by default
    bool presence;   // off by default
  };
  const Case cases[] = {
      {"1", true, true},       {"0", false, false},       {" 1 ", true, true},
      {"\"0\"", false, false}, {"", true, false},         {"2", true, false},
      {"-1", true, false},     {"yes", true, false},      {"01", true, false},
      {"1abc", true, false},   {"\x82\xa0", true, false},
  };
  for (const Case& c : cases) {
    testing::FakeSystemServices system;
    system.files[kPath] = std::string("[speech]\r\nSpeakCallState=") + c.value +
                          "\r\nspeakpresenceonline=" + c.value + "\r\nWindowsSpeech=" + c.value +
                          "\r\nHideChatWhenLocked=" + c.value + "\r\n";
    const SpeechSettings read = LoadSpeechSettings(system, kPath);
    EXPECT_EQ(read.choices.IsSpoken(AnnouncementKind::CallState), c.callState) << c.value;
    EXPECT_EQ(read.choices.IsSpoken(AnnouncementKind::PresenceOnline), c.presence) << c.value;
    EXPECT_EQ(read.windowsSpeech, c.presence) << c.value;
    EXPECT_EQ(read.choices.bodiesHiddenWhenLocked, c.callState) << c.value;
  }
}

TEST(SpeechSettings, AFileThatCannotBeWrittenOrReadIsReportedAndLeftAlone) {
  testing::FakeSystemServices system;
  system.unwritable.insert(kPath);
  EXPECT_FALSE(SaveSpeechSettings(SpeechSettings{}, system, kPath));

  testing::FakeSystemServices locked;
  locked.files[kPath] = "[General]\r\nViewMode=0\r\n";
  locked.unreadable.insert(kPath);
  EXPECT_FALSE(SaveSpeechSettings(SpeechSettings{}, locked, kPath));
  EXPECT_EQ(locked.files[kPath], "[General]\r\nViewMode=0\r\n");
}

}  // namespace
}  // namespace parlino
