// Parlino's start with the speech companion and the Skype simulator beside it.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

class StartupTest : public E2eTest {};

TEST_F(StartupTest, ShowsMainWindowCheckingTheSkypeConnection) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartCompanion();
  // Attach status 3 (not available) keeps Parlino in its first state.
  StartSimulator({L"--attach-status", L"3"});
  StartedProcess parlino = StartParlino();

  HWND main = WaitForWindow(parlino, "Parlino");
  ASSERT_NE(main, nullptr) << "no main window";
  // Neither the own name nor the presence is known yet. (The caption says "Skype接続確認中"
  // for a moment during the start, while the discover broadcast is sent.)
  EXPECT_TRUE(WaitUntil([&] { return WindowText(main) == "Parlino: 確認中 (確認中)"; }))
      << WindowText(main);
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

TEST_F(StartupTest, WithoutCompanionShowsGE002AndEnds) {
  PARLINO_E2E_REQUIRE_PARLINO();
  StartedProcess parlino = StartParlino();

  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "エラー")).has_value(); }))
      << "no error message";
  EXPECT_EQ(box->text,
            "Lumivoxが起動していません。本製品を動作させる為には、Lumivoxが起動している必要があ"
            "ります。(Error:GE002)");
  PressMessageBoxButton(box->window, IDOK);

  EXPECT_NE(ProcessGroup::WaitForExit(parlino, 10000), -1) << "Parlino kept running";
  EXPECT_FALSE(ReadFileBytes(InFolder(L"Parlino.ini")).has_value());
}

// The companion runs but its library is not beside the program (nor in the system folder or on
// PATH): the user is told so once, and Parlino runs on without speech.
TEST_F(StartupTest, WithoutTheSpeechLibraryShowsGE003AndRunsOn) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ASSERT_TRUE(DeleteFileW(SpeechDll().c_str()));
  StartCompanion();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), "me taro.yamada 山田 太郎\nstatus ONLINE\n"));
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();

  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "エラー")).has_value(); }))
      << "no error message";
  EXPECT_NE(box->text.find("「LumivoxExt.dll」が見つかりません。"), std::string::npos) << box->text;
  EXPECT_NE(box->text.find("(Error:GE003)"), std::string::npos) << box->text;
  PressMessageBoxButton(box->window, IDOK);

  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  ASSERT_NE(main, nullptr) << "Parlino did not run on";
  PressKey(main, 'L');  // spoken into nothing
  PressKey(main, 'S');
  EXPECT_TRUE(WaitUntil([&] { return ProcessGroup::IsRunning(parlino); }));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty()) << "told more than once";
  EXPECT_TRUE(ReadTranscript(TranscriptPath()).empty());
}

}  // namespace
}  // namespace parlino::e2e
