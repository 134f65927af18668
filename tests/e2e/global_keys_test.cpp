// The keys that work from any program, pressed as a user would: keyboard input injected into the
// system (SendInput) while a window of the test driver, another process, holds the foreground.
// The wineserver checks the registered hot keys when it queues keyboard input, so Parlino's main
// window gets WM_HOTKEY as it would on Windows. A key the driver registered first is reported.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

// A Skype without video, so that a call in progress reads "通話中" alone.
constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "video-default VIDEO_NONE\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "contact alice ONLINE Alice Liddell\n";
constexpr char kKeysOn[] = "[Speech]\r\nGlobalHotKeys=1\r\n";
constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT;
constexpr int kCallStatus = 1137;

// A visible window of the driver's own, to hold the foreground while the keys are pressed.
class ForegroundWindow {
 public:
  ForegroundWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"driver foreground",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr)) {}
  ~ForegroundWindow() {
    if (window_ != nullptr)
      DestroyWindow(window_);
  }
  ForegroundWindow(const ForegroundWindow&) = delete;
  ForegroundWindow& operator=(const ForegroundWindow&) = delete;

  HWND Handle() const { return window_; }
  // Brings it to the foreground; true when it is there.
  bool TakeForeground() {
    SetForegroundWindow(window_);
    Pump();
    return GetForegroundWindow() == window_;
  }
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

 private:
  HWND window_;
};

// Ctrl+Alt+Shift and the letter, pressed and released, as keyboard input of the system.
UINT PressGlobalKey(WORD letter) {
  return PressKeysTogether({VK_CONTROL, VK_MENU, VK_SHIFT, letter});
}

class GlobalKeysTest : public E2eTest {
 protected:
  bool Heard(const std::string& text) {
    const std::vector<std::string> lines = ReadTranscript(TranscriptPath());
    return std::find(lines.begin(), lines.end(), "SPEAK " + text) != lines.end();
  }
  bool SimReceived(const std::string& prefix, const std::string& suffix) {
    const std::vector<std::string> lines = ReadSimLog(SimLogPath());
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(prefix) && line.ends_with(suffix);
    });
  }
};

TEST_F(GlobalKeysTest, TheAnswerKeyAnswersARingingCallWhileAnotherProgramHasTheFocus) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"), kKeysOn));
  StartedProcess parlino;
  HWND main = StartAttachedToWorld(kWorld, parlino);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty()) << "a key was reported as taken";

  ForegroundWindow other;
  ASSERT_TRUE(SendSimControl("incoming-call alice 60"));
  ASSERT_TRUE(WaitUntil([&] { return Heard("Alice Liddellさんから着信です"); }))
      << "the call did not ring in";
  ASSERT_FALSE(SimReceived("SET CALL ", " STATUS INPROGRESS"));
  // The incoming call list comes up with the ring and takes the foreground; only once it is
  // there can the driver take the foreground for good.
  HWND list = WaitForWindow(parlino, "Parlino - 着信一覧");
  ASSERT_NE(list, nullptr) << "the incoming call list did not come up";
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == list; }))
      << "the foreground is " << WindowText(GetForegroundWindow());
  ASSERT_TRUE(WaitUntil([&] { return other.TakeForeground(); }))
      << "the driver's window could not take the foreground from "
      << WindowText(GetForegroundWindow());

  ASSERT_EQ(PressGlobalKey('A'), 8u);
  EXPECT_TRUE(WaitUntil([&] { return SimReceived("SET CALL ", " STATUS INPROGRESS"); }))
      << "the call was not answered";
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話中"; }))
      << ControlText(main, kCallStatus);
}

TEST_F(GlobalKeysTest, AKeyAnotherProgramHoldsIsReportedAndTheOthersWork) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ForegroundWindow other;
  ASSERT_TRUE(RegisterHotKey(other.Handle(), 1, kModifiers, 'A'));
  ASSERT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"), kKeysOn));
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
  StartCompanion();
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();

  MessageBoxInfo taken;
  ASSERT_TRUE(WaitUntil([&] {
    for (const MessageBoxInfo& box : FindMessageBoxes(parlino.id)) {
      if (box.text.find("Ctrl+Alt+Shift+") != std::string::npos)
        taken = box;
    }
    return taken.window != nullptr;
  })) << "no key was reported as taken";
  EXPECT_EQ(taken.caption, "Parlino");
  EXPECT_NE(taken.text.find("ほかのプログラムが使っている"), std::string::npos) << taken.text;
  EXPECT_NE(taken.text.find("Ctrl+Alt+Shift+A"), std::string::npos) << taken.text;
  for (const char* free :
       {"Ctrl+Alt+Shift+E", "Ctrl+Alt+Shift+H", "Ctrl+Alt+Shift+R", "Ctrl+Alt+Shift+P"})
    EXPECT_EQ(taken.text.find(free), std::string::npos) << free << " reported: " << taken.text;
  PressMessageBoxButton(taken.window, IDOK);
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  // The key held by the driver stays the driver's; the answer key says nothing in Parlino, and
  // the end key, registered, says that there is no call to end.
  ASSERT_TRUE(other.TakeForeground());
  ASSERT_EQ(PressGlobalKey('E'), 8u);
  EXPECT_TRUE(WaitUntil([&] { return Heard("終了できる通話はありません"); }))
      << "heard: " << ::testing::PrintToString(ReadTranscript(TranscriptPath()));
  ASSERT_EQ(PressGlobalKey('A'), 8u);
  bool driverGotIt = false;
  EXPECT_TRUE(WaitUntil([&] {
    MSG msg;
    while (PeekMessageW(&msg, other.Handle(), WM_HOTKEY, WM_HOTKEY, PM_REMOVE))
      driverGotIt = driverGotIt || msg.wParam == 1;
    return driverGotIt;
  })) << "the driver's own key did not reach it";
  EXPECT_FALSE(Heard("応答できる着信はありません"));
  UnregisterHotKey(other.Handle(), 1);
}

}  // namespace
}  // namespace parlino::e2e
