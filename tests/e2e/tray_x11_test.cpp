// The notification-area icon under a real display (Xvfb): minimising with the tray option on
// hides the main window behind the icon, the icon brings it back, and the icon goes again.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr UINT_PTR kIconId = 128;
constexpr int kTrayOptionCommand = 32925;

class TrayTest : public E2eTest {
 protected:
  HWND StartWithTrayOption(StartedProcess& parlino) {
    EXPECT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"), "[General]\r\ntasktray=1\r\n"));
    StartCompanion();
    parlino = StartParlino();
    HWND main = WaitForWindow(parlino, "Parlino");
    EXPECT_NE(main, nullptr) << "no main window";
    return main;
  }
  static void TrayClick(HWND main, LPARAM mouseMessage) {
    PostMessageW(main, RegisterWindowMessageW(L"WM_PL_TASK_TRAY"), kIconId, mouseMessage);
  }
};

TEST_F(TrayTest, MinimisedWindowHidesBehindTheIconAndComesBackByIt) {
  PARLINO_E2E_REQUIRE_PARLINO();
  StartedProcess parlino;
  HWND main = StartWithTrayOption(parlino);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));

  // Hidden only once the shell has taken the icon.
  SendSysCommand(main, SC_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); })) << "the window was not hidden";

  TrayClick(main, WM_LBUTTONDOWN);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && !IsIconic(main); }))
      << "a click on the icon did not bring the window back";

  // Again: one icon is enough, the window hides behind it as before.
  SendSysCommand(main, SC_MINIMIZE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }));
  SendMenuCommand(main, 32929);  // "開く(&O)" of the icon's menu
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && !IsIconic(main); }));

  // With the option off, minimising removes the icon and leaves the window on the taskbar.
  SendMenuCommand(main, kTrayOptionCommand);
  SendSysCommand(main, SC_MINIMIZE);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(main) != FALSE; }));
  Sleep(200);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

}  // namespace
}  // namespace parlino::e2e
