// Benchmark (label bench, run by `tests/e2e/run-e2e --mode bench BUILD_DIR`, not by the test
// run): a user search with 500 hits, whose chain asks Skype 2,000 questions one after the
// other. While it runs, a thread of this process sends WM_NULL to the add-contact window every
// few milliseconds and times each answer: the longest wait is the longest stall of Parlino's
// user-interface thread. Printed: that stall, the median answer, and the chain's duration from
// the simulator's log (first to last detail request).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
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

constexpr int kHits = 500;
constexpr int kAddContactCommand = 32780;
constexpr int kSearchText = 1035;
constexpr int kSearchButton = 1001;
constexpr int kResults = 1003;

// Times SendMessage round trips to a window until stopped.
class StallProbe {
 public:
  explicit StallProbe(HWND window) : window_(window), thread_([this] { Run(); }) {}
  ~StallProbe() { Stop(); }
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;

  void Stop() {
    running_ = false;
    if (thread_.joinable())
      thread_.join();
  }
  // Each answer: how long it took and when it was asked, in ms since the probe started;
  // sorted by the time taken.
  struct Answer {
    double took;
    double at;
  };
  std::vector<Answer> Answers() {
    std::sort(answers_.begin(), answers_.end(),
              [](const Answer& a, const Answer& b) { return a.took < b.took; });
    return answers_;
  }

 private:
  void Run() {
    LARGE_INTEGER frequency, start;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const auto ms = [&](const LARGE_INTEGER& a, const LARGE_INTEGER& b) {
      return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) /
             static_cast<double>(frequency.QuadPart);
    };
    while (running_) {
      LARGE_INTEGER before, after;
      QueryPerformanceCounter(&before);
      DWORD_PTR result = 0;
      SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
      QueryPerformanceCounter(&after);
      answers_.push_back({ms(before, after), ms(start, before)});
      Sleep(2);
    }
  }

  HWND window_;
  std::atomic<bool> running_{true};
  std::vector<Answer> answers_;
  std::thread thread_;
};

class SearchChainBenchTest : public E2eTest {};

TEST_F(SearchChainBenchTest, FiveHundredHitsWithoutAStall) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartCompanion();
  ASSERT_TRUE(WriteFileBytes(
      InFolder(L"world.txt"),
      "me taro.yamada 山田 太郎\nstatus ONLINE\nusers " + std::to_string(kHits) + "\n"));
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  ASSERT_NE(main, nullptr);
  SendMenuCommand(main, kAddContactCommand);
  HWND add = WaitForWindow(parlino, "Parlino - コンタクトを追加");
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(SetControlText(Control(add, kSearchText), "person"));

  // The same probe on the idle window first: the stalls that the machine itself causes.
  StallProbe idle(add);
  Sleep(3000);
  idle.Stop();
  const std::vector<StallProbe::Answer> idleAnswers = idle.Answers();

  StallProbe probe(add);
  Sleep(200);
  PressButton(add, kSearchButton);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "検索終了")).has_value(); },
                        std::chrono::seconds(300)));
  probe.Stop();
  PressMessageBoxButton(box->window, IDOK);
  EXPECT_EQ(box->text.substr(0, 3), std::to_string(kHits));
  EXPECT_EQ(ListViewRows(Control(add, kResults)).size(), static_cast<std::size_t>(kHits));

  std::vector<std::string> lines = ReadLines(SimLogPath());
  long long first = -1, last = -1;
  int details = 0;
  for (const std::string& line : lines) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || line.compare(tab + 1, 15, "GET USER person") != 0)
      continue;
    const long long ms = std::stoll(line.substr(0, tab));
    if (first < 0)
      first = ms;
    last = ms;
    ++details;
  }
  EXPECT_GE(details, 4 * kHits);
  const std::vector<StallProbe::Answer> answers = probe.Answers();
  ASSERT_FALSE(answers.empty());
  ASSERT_FALSE(idleAnswers.empty());
  std::printf(
      "[ BENCH    ] search with %d hits: %d detail requests in %lld ms; UI answers %zu, "
      "median %.2f ms, longest %.2f ms (idle window: median %.2f ms, longest %.2f ms)\n",
      kHits, details, last - first, answers.size(), answers[answers.size() / 2].took,
      answers.back().took, idleAnswers[idleAnswers.size() / 2].took, idleAnswers.back().took);
  std::printf("[ BENCH    ] the five longest answers (ms taken at ms since the search):");
  for (std::size_t i = answers.size() > 5 ? answers.size() - 5 : 0; i < answers.size(); ++i)
    std::printf(" %.1f@%.0f", answers[i].took, answers[i].at - 200);
  std::printf("\n");
}

}  // namespace
}  // namespace parlino::e2e
