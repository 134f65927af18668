// Benchmarks (label bench, run by `tests/e2e/run-e2e --mode bench BUILD_DIR`, not by the test run):
// - Parlino's own cost per Skype text. The simulator, with 2,000 contacts, sends 10,000 presence
//   notices back to back with SendMessage to the attached Parlino, then the same to a window of
//   this process that does nothing with them; three rounds. Printed: the time of each flood and
//   the ratio Parlino / idle receiver.
// - The first presence poll of 10,000 contacts: the time from the simulator receiving the first
//   "GET USER x ONLINESTATUS" to the last, every one answered from inside Parlino's send and
//   written to debug.log.
#include <algorithm>
#include <cstdio>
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

constexpr int kContacts = 2000;
constexpr int kTexts = 10000;
constexpr int kRounds = 3;
constexpr int kChoosePartner = 1117;

// A top-level window that takes every WM_COPYDATA and does nothing with it, on a thread of its
// own that waits in GetMessage as a program's user-interface thread does.
class IdleReceiver {
 public:
  IdleReceiver() : ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = CreateThread(nullptr, 0, &IdleReceiver::Run, this, 0, nullptr);
    WaitForSingleObject(ready_, 10000);
  }
  ~IdleReceiver() {
    if (window_ != nullptr)
      PostMessageW(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
    CloseHandle(ready_);
  }
  IdleReceiver(const IdleReceiver&) = delete;
  IdleReceiver& operator=(const IdleReceiver&) = delete;
  HWND Window() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA)
      return TRUE;
    if (message == WM_DESTROY)
      PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static DWORD WINAPI Run(void* self) {
    auto* receiver = static_cast<IdleReceiver*>(self);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ParlinoFloodBenchReceiver";
    RegisterClassW(&windowClass);
    receiver->window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10,
                                        10, nullptr, nullptr, windowClass.hInstance, nullptr);
    SetEvent(receiver->ready_);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
      DispatchMessageW(&message);
    return 0;
  }

  HANDLE ready_;
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
};

class PresenceFloodBench : public E2eTest {
 protected:
  // The microseconds of the next FLOOD line of the simulator's log after the first `seen`
  // ones; -1 when none arrives.
  long long AwaitFlood(std::size_t seen) {
    long long micros = -1;
    WaitUntil(
        [&] {
          std::vector<long long> floods = Floods();
          if (floods.size() <= seen)
            return false;
          micros = floods[seen];
          return true;
        },
        std::chrono::milliseconds(120000));
    return micros;
  }

  std::vector<long long> Floods() {
    std::vector<long long> micros;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      long long count = 0, elapsed = 0;
      if (std::sscanf(line.c_str(), "FLOOD %lld %lld", &count, &elapsed) == 2)
        micros.push_back(elapsed);
    }
    return micros;
  }

  // Whether Parlino asked every contact's presence once after the friend list: it is idle then.
  std::size_t PresenceRequests() {
    const std::vector<std::string> log = ReadSimLog(SimLogPath());
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
      return l.starts_with("GET USER ") && l.ends_with(" ONLINESTATUS");
    }));
  }
};

TEST_F(PresenceFloodBench, FirstPresencePollOfTenThousandContacts) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  constexpr std::size_t kPolled = 10000;
  StartCompanion();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), "me taro.yamada 山田 太郎\ncontacts 10000\n"));
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();
  ASSERT_NE(WaitForWindow(parlino, "Parlino"), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return PresenceRequests() >= kPolled; },
                        std::chrono::milliseconds(300000)))
      << "Parlino did not ask every contact's presence";
  std::vector<long long> times;  // milliseconds of the simulator's clock
  for (const std::string& line : ReadLines(SimLogPath())) {
    long long ms = 0;
    char command[64] = {};
    if (std::sscanf(line.c_str(), "%lld\tGET USER %63s", &ms, command) == 2 &&
        line.ends_with(" ONLINESTATUS"))
      times.push_back(ms);
  }
  ASSERT_GE(times.size(), kPolled);
  const long long elapsed = times[kPolled - 1] - times[0];
  std::printf("first presence poll of %zu contacts: %lld ms (%.1f us per request)\n", kPolled,
              elapsed, elapsed * 1000.0 / kPolled);
  std::fflush(stdout);
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
}

TEST_F(PresenceFloodBench, ParlinosOwnCostPerPresenceNotice) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartCompanion();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"),
                             "me taro.yamada 山田 太郎\ncontacts " + std::to_string(kContacts) +
                                 "\n"));
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); }));
  ASSERT_TRUE(WaitUntil([&] { return PresenceRequests() >= kContacts; },
                        std::chrono::milliseconds(60000)))
      << "Parlino did not ask every contact's presence";
  Sleep(3000);  // the last replies handled, the two-second poll stopped

  IdleReceiver idle;
  ASSERT_NE(idle.Window(), nullptr);
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    const std::size_t seen = Floods().size();
    ASSERT_TRUE(SendSimControl("flood " + std::to_string(kTexts)));
    const long long parlinoMicros = AwaitFlood(seen);
    ASSERT_GT(parlinoMicros, 0) << "the flood to Parlino did not finish";
    ASSERT_TRUE(SendSimControl("flood " + std::to_string(kTexts) + " " +
                               std::to_string(reinterpret_cast<std::uintptr_t>(idle.Window()))));
    const long long idleMicros = AwaitFlood(seen + 1);
    ASSERT_GT(idleMicros, 0) << "the flood to the idle receiver did not finish";
    ratios.push_back(static_cast<double>(parlinoMicros) / static_cast<double>(idleMicros));
    std::printf("round %d: Parlino %.1f us/text, idle receiver %.1f us/text, ratio %.2f\n",
                round + 1, parlinoMicros / double(kTexts), idleMicros / double(kTexts),
                ratios.back());
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("median ratio %.2f\n", ratios[ratios.size() / 2]);
  std::fflush(stdout);
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
}

}  // namespace
}  // namespace parlino::e2e
