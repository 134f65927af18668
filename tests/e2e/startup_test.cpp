// Parlino's start with the speech companion and the Skype simulator beside it.
#include <algorithm>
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
  EXPECT_EQ(WindowText(main), "Parlino: Skype接続確認中");
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

TEST_F(StartupTest, DiscoverIsAnsweredAndStartupQueriesFollow) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartCompanion();
  StartSimulator();  // answers the discover broadcast with attach success
  StartParlino();

  // Commands reach the simulator only after it heard the broadcast and attached.
  const std::vector<std::string> queries{"GET CURRENTUSERHANDLE", "GET USERSTATUS",
                                         "SEARCH FRIENDS", "SEARCH ACTIVECALLS"};
  std::vector<std::string> log;
  auto sentAllQueries = [&] {
    log = ReadSimLog(SimLogPath());
    auto next = log.begin();
    for (const auto& query : queries) {
      next = std::find(next, log.end(), query);
      if (next == log.end()) {
        return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(WaitUntil(sentAllQueries)) << "the start-up queries did not arrive in order";
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "GET CURRENTUSERHANDLE");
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
