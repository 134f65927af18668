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

}  // namespace
}  // namespace parlino::e2e
