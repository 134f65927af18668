// The notification-area icon under a real display (Xvfb): minimising with the tray option on
// hides the main window behind the icon, the icon brings it back, and the icon goes again.
// Without a tray of the desktop's own (Xvfb has none), Wine shows the icons in a window of its
// own, "Wine System Tray", one child window per icon; the test counts those.
#include <windows.h>

#include <optional>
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
  // The icons in Wine's own tray window.
  static int TrayIcons() {
    int icons = 0;
    for (HWND tray : FindTopLevelWindows({0, "__winex11_standalone_tray", "", false})) {
      for (HWND icon : ChildWindows(tray))
        icons += ClassName(icon) == "__winex11_tray_icon" && IsWindowVisible(icon) ? 1 : 0;
    }
    return icons;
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
  EXPECT_TRUE(WaitUntil([] { return TrayIcons() == 1; })) << TrayIcons() << " icons";

  TrayClick(main, WM_LBUTTONDOWN);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && !IsIconic(main); }))
      << "a click on the icon did not bring the window back";

  // Again: one icon is enough, the window hides behind it as before.
  SendSysCommand(main, SC_MINIMIZE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }));
  EXPECT_EQ(TrayIcons(), 1);
  SendMenuCommand(main, 32929);  // "開く(&O)" of the icon's menu
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && !IsIconic(main); }));
  EXPECT_EQ(TrayIcons(), 1);  // restoring leaves the icon

  // With the option off, minimising removes the icon and leaves the window on the taskbar.
  SendMenuCommand(main, kTrayOptionCommand);
  SendSysCommand(main, SC_MINIMIZE);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(main) != FALSE; }));
  EXPECT_TRUE(WaitUntil([] { return TrayIcons() == 0; })) << "the icon stayed";
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

TEST_F(TrayTest, IconGoesWithTheProgram) {
  PARLINO_E2E_REQUIRE_PARLINO();
  StartedProcess parlino;
  HWND main = StartWithTrayOption(parlino);
  ASSERT_NE(main, nullptr);
  SendSysCommand(main, SC_MINIMIZE);
  ASSERT_TRUE(WaitUntil([] { return TrayIcons() == 1; })) << TrayIcons() << " icons";

  TrayClick(main, WM_RBUTTONDOWN);  // the icon's menu; its "終了(&Q)" is command 32772
  SendMenuCommand(main, 32772);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(
      WaitUntil([&] { return (box = FindMessageBox(parlino.id, "Parlino終了")).has_value(); }));
  PressMessageBoxButton(box->window, IDYES);
  EXPECT_GE(ProcessGroup::WaitForExit(parlino, 10000), 0);
  EXPECT_EQ(TrayIcons(), 0);
}

}  // namespace
}  // namespace parlino::e2e
