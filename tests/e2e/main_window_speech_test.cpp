// The main window's read-out keys heard through the speech stand-in's transcript, and which
// LumivoxExt.dll Parlino loads.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact ichiro.suzuki ONLINE 鈴木 一郎\n"
    "contact kenta.tanaka AWAY 田中 健太\n"
    "contact keiko.ito OFFLINE 伊藤 恵子\n";

class MainWindowSpeechTest : public E2eTest {
 protected:
  void StartSkype() {
    ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
    StartSimulator({L"--scenario", InFolder(L"world.txt")});
  }

  static bool Has(const std::wstring& transcript, const std::string& line) {
    const std::vector<std::string> lines = ReadTranscript(transcript);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Whether the transcript has line right after a stop (a read-out that cut what was said).
  static bool HeardAfterStop(const std::wstring& transcript, const std::string& line) {
    const std::vector<std::string> lines = ReadTranscript(transcript);
    const auto heard = std::find(lines.begin(), lines.end(), line);
    return heard != lines.begin() && heard != lines.end() && *(heard - 1) == "STOP";
  }

  // Parlino attached to the world, its main window.
  HWND StartAttached(StartedProcess& parlino) {
    StartCompanion();
    StartSkype();
    parlino = StartParlino();
    return WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  }

  static bool SimAsked(const std::wstring& log, const std::string& command) {
    const std::vector<std::string> lines = ReadSimLog(log);
    return std::find(lines.begin(), lines.end(), command) != lines.end();
  }
};

TEST_F(MainWindowSpeechTest, KeyOSpeaksTheNumberOfContactsOnline) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartCompanion();
  StartSkype();
  StartedProcess parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada");
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  // The contacts' presence is polled two seconds after their names came.
  ASSERT_TRUE(WaitUntil([&] { return SimAsked(SimLogPath(), "GET USER keiko.ito ONLINESTATUS"); }))
      << "no presence poll";
  PressKey(main, 'O');
  EXPECT_TRUE(WaitUntil([&] {
    return Has(TranscriptPath(), "SPEAK 2人のコンタクトがオンラインです");
  })) << "heard: "
      << ::testing::PrintToString(ReadTranscript(TranscriptPath()));
}

TEST_F(MainWindowSpeechTest, TabOntoAFieldReadsItsLabelAndItsText) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  // From the buttons, Tab reaches the first field, the login name.
  constexpr int kLoginName = 1133;
  for (int presses = 0; presses < 4; ++presses) {
    HWND focused = FocusedControl(main);
    if (focused != nullptr && GetDlgCtrlID(focused) == kLoginName)
      break;
    PressKey(focused != nullptr ? focused : main, VK_TAB);
    WaitUntil([&] { return FocusedControl(main) != focused; }, std::chrono::milliseconds(2000));
  }
  HWND focused = FocusedControl(main);
  ASSERT_NE(focused, nullptr);
  ASSERT_EQ(GetDlgCtrlID(focused), kLoginName);
  // The label's caption loses its "&" as the accessible name does: "ログイン名(&A)".
  EXPECT_TRUE(WaitUntil([&] {
    return HeardAfterStop(TranscriptPath(), "SPEAK ログイン名(A)　taro.yamada");
  })) << "heard: "
      << ::testing::PrintToString(ReadTranscript(TranscriptPath()));
}

// An access key onto a field reads it as Tab does: Alt+B, the key of the label ログイン状態(B),
// puts the focus on the login state and says its label and text.
TEST_F(MainWindowSpeechTest, AnAccessKeyOntoAFieldReadsItsLabelAndItsText) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  constexpr int kLoginState = 1134;
  HWND focused = FocusedControl(main);
  PressAltKey(focused != nullptr ? focused : main, 'b');
  ASSERT_TRUE(WaitUntil([&] {
    HWND now = FocusedControl(main);
    return now != nullptr && GetDlgCtrlID(now) == kLoginState;
  })) << "Alt+B did not reach the login state";
  EXPECT_TRUE(WaitUntil([&] {
    return HeardAfterStop(TranscriptPath(), "SPEAK ログイン状態(B)　オンライン");
  })) << "heard: "
      << ::testing::PrintToString(ReadTranscript(TranscriptPath()));
}

// The speech library is looked for beside Parlino.exe, never in its working directory.
TEST_F(MainWindowSpeechTest, OnlyTheSpeechLibraryBesideTheProgramSpeaks) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  // Without the variable each copy of the stand-in writes beside itself: two transcripts.
  SetEnvironmentVariableW(L"LUMIVOX_TRANSCRIPT", nullptr);
  const std::wstring besideExe = InFolder(L"lumivox-transcript.txt");
  const std::wstring workingDirectory = InFolder(L"work");
  const std::wstring inWorkingDirectory = workingDirectory + L"\\lumivox-transcript.txt";
  std::filesystem::create_directories(workingDirectory);
  ASSERT_TRUE(
      CopyFileW(SpeechDll().c_str(), (workingDirectory + L"\\LumivoxExt.dll").c_str(), FALSE));

  StartCompanion();
  StartSkype();
  StartedProcess parlino = processes_.Start(ParlinoExe(), {}, workingDirectory);
  ASSERT_NE(parlino.id, 0u);
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  PressKey(main, 'L');
  EXPECT_TRUE(WaitUntil([&] { return Has(besideExe, "SPEAK オンライン"); }))
      << "heard beside the program: " << ::testing::PrintToString(ReadTranscript(besideExe));
  EXPECT_FALSE(ReadFileBytes(inWorkingDirectory).has_value())
      << "the library in the working directory spoke: "
      << ::testing::PrintToString(ReadTranscript(inWorkingDirectory));
  // The working directory is Parlino's all the same: its traffic log is written there.
  EXPECT_TRUE(ReadFileBytes(workingDirectory + L"\\debug.log").has_value());
}

}  // namespace
}  // namespace parlino::e2e
