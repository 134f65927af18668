// The pictures a window's template makes its controls load (every dialog's 500x340 background)
// go with the window: under Wine the picture control never frees them, and each window opened
// kept 664 KB of Parlino's heap for the rest of the run.
#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/linux_process.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kAddContactCommand = 32780;
constexpr int kOpenings = 10;
// Ten openings kept 6.6 MB before; a heap that only steps now and then stays far below this.
constexpr long long kAllowedGrowthKb = 2048;

// Parlino's heap: the anonymous resident memory of the Linux process running it (Wine reports
// no private bytes of another process), in KB; -1 when it cannot be read.
long long HeapKb(const std::wstring& linuxProcess) {
  const std::string status = ReadWholeFile(linuxProcess + L"\\status");
  const std::size_t at = status.find("\nRssAnon:");
  return at == std::string::npos ? -1 : std::strtoll(status.c_str() + at + 9, nullptr, 10);
}

class DialogPicturesTest : public E2eTest {
 protected:
  // Opens the add contact window and closes it as Escape does; false when it did not open.
  bool OpenAndClose(const StartedProcess& parlino, HWND main) {
    SendMenuCommand(main, kAddContactCommand);
    HWND window = nullptr;
    WaitUntil([&] {
      return (window = FindTopLevelWindow({parlino.id, "", "Parlino - コンタクトを追加", true})) !=
             nullptr;
    });
    if (window == nullptr)
      return false;
    PressButton(window, IDCANCEL);
    return WaitUntil([&] { return !IsWindow(window); });
  }
};

TEST_F(DialogPicturesTest, AWindowOpenedAgainAndAgainKeepsNoMemory) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToWorld("me taro.yamada 山田 太郎\nstatus ONLINE\n", parlino);
  ASSERT_NE(main, nullptr);
  const std::wstring linuxProcess = LinuxProcessFolder(ParlinoExe());
  ASSERT_FALSE(linuxProcess.empty()) << "Parlino's process was not found under /proc";
  ASSERT_TRUE(OpenAndClose(parlino, main));  // what a first opening sets up for good
  const long long before = HeapKb(linuxProcess);
  ASSERT_GT(before, 0);
  for (int i = 0; i < kOpenings; ++i)
    ASSERT_TRUE(OpenAndClose(parlino, main)) << "opening " << i;
  EXPECT_LT(HeapKb(linuxProcess) - before, kAllowedGrowthKb);
}

}  // namespace
}  // namespace parlino::e2e
