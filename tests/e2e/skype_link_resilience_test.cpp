// Skype and Parlino never keep each other waiting: a notice is answered before it is handled
// (Skype's thread is free while Parlino's message box is open, and what Skype sends meanwhile is
// handled in order), and a Skype that stops answering is treated as gone instead of freezing
// Parlino.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kChoosePartner = 1117;
constexpr int kStatusDnd = 32800;
constexpr char kLoggedOut[] = "Skypeが終了したかユーザがログアウトしました。";
constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status AWAY\n"
    "contact hanako.sato ONLINE 佐藤 花子\n";

class SkypeLinkResilienceTest : public E2eTest {
 protected:
  HWND StartAttached(StartedProcess& parlino) {
    StartCompanion();
    EXPECT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
    StartSimulator({L"--scenario", InFolder(L"world.txt")});
    parlino = StartParlino();
    HWND main = WaitForWindow(parlino, "Parlino");
    EXPECT_NE(main, nullptr) << "no main window";
    EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); }))
        << "did not attach";
    return main;
  }

  std::vector<std::string> SimLog() { return ReadSimLog(SimLogPath()); }

  // The index of the first log line equal to line at or after from, or -1.
  static long Find(const std::vector<std::string>& log, const std::string& line, long from = 0) {
    if (from < 0 || from > static_cast<long>(log.size()))
      return -1;
    const auto it = std::find(log.begin() + from, log.end(), line);
    return it == log.end() ? -1 : static_cast<long>(it - log.begin());
  }
};

TEST_F(SkypeLinkResilienceTest, ANoticeIsAnsweredBeforeItsMessageBoxAndLaterTextsFollowInOrder) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr);

  ASSERT_TRUE(SendSimControl("send-reporting CONNSTATUS LOGGEDOUT"));
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "Skype終了")).has_value(); }))
      << "no message about the logout";
  EXPECT_EQ(box->text, kLoggedOut);
  // Skype's thread came back while the box is still open.
  EXPECT_TRUE(WaitUntil([&] { return Find(SimLog(), "RETURNED CONNSTATUS LOGGEDOUT") >= 0; }))
      << "the sender is still waiting";
  EXPECT_TRUE(FindMessageBox(parlino.id, "Skype終了").has_value());

  // Skype attaches again while the box is open: handled at once, after the logout.
  ASSERT_TRUE(SendSimControl("attach-status 0"));
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::string> log = SimLog();
    return Find(log, "GET USERSTATUS", Find(log, "RETURNED CONNSTATUS LOGGEDOUT")) >= 0;
  })) << "the new attach was not handled while the box was open";
  PressMessageBoxButton(box->window, IDOK);

  // The logout's own handling came first: the new connection stands.
  EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); }));
  EXPECT_TRUE(WaitUntil([&] { return WindowText(main) == "Parlino: taro.yamada (一時退席中)"; }))
      << WindowText(main);
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
}

TEST_F(SkypeLinkResilienceTest, ASkypeThatStopsAnsweringIsTreatedAsGoneAndFoundAgain) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr);

  ASSERT_TRUE(SendSimControl("hang 9s"));
  SendMenuCommand(main, kStatusDnd);  // "SET USERSTATUS DND" meets the hung Skype
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "Skype終了")).has_value(); },
                        std::chrono::milliseconds(20000)))
      << "Parlino waited for the hung Skype";
  // Told before Skype took the command: Parlino did not wait for it.
  EXPECT_LT(Find(SimLog(), "SET USERSTATUS DND"), 0);
  const std::vector<std::string> heard = ReadTranscript(TranscriptPath());
  EXPECT_NE(std::find(heard.begin(), heard.end(), std::string("SPEAK ") + kLoggedOut), heard.end());
  PressMessageBoxButton(box->window, IDOK);

  // Once Skype answers again, the rediscovery attaches anew.
  EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); },
                        std::chrono::milliseconds(20000)))
      << "not attached again";
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
}

}  // namespace
}  // namespace parlino::e2e
