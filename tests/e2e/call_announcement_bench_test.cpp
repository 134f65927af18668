// Benchmark (label bench, run by `tests/e2e/run-e2e --mode bench BUILD_DIR`, not by the test run):
// how soon a call announcement reaches the speech library while 1,000 presence announcements
// wait. Parlino holds a call with alice; each round 1,000 contacts change their presence (all
// of them waiting to be summarised), and once their notices have arrived alice puts the call on
// hold. Measured: from just before
// the simulator is told to send the hold notice (it sends it right after) to the speech
// library's call for "相手が保留状態にしました", on the performance counter that every process
// shares (the stand-in writes the moment of each call to a timed transcript). Printed: median
// and worst. Each round also checks that the 1,000 were still waiting: their summary is heard
// after the hold.
#include <algorithm>
#include <cstdio>
#include <set>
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

constexpr int kContacts = 1000;
constexpr int kRounds = 15;
constexpr int kCallStatus = 1137;
constexpr char kHeldByPartner[] = "SPEAK 相手が保留状態にしました";

std::string ContactName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "q%04d", i);
  return name;
}

long long CounterMicroseconds() {
  LARGE_INTEGER frequency{}, now{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return now.QuadPart / frequency.QuadPart * 1000000 +
         now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

struct TimedLine {
  long long micros = 0;
  std::string line;
};

class CallAnnouncementBench : public E2eTest {
 protected:
  void TearDown() override {
    SetEnvironmentVariableW(L"LUMIVOX_TIMED_TRANSCRIPT", nullptr);
    E2eTest::TearDown();
  }

  std::vector<TimedLine> Timed() {
    std::vector<TimedLine> lines;
    for (const std::string& line : ReadLines(InFolder(L"timed.txt"))) {
      const std::size_t tab = line.find('\t');
      if (tab != std::string::npos)
        lines.push_back({std::stoll(line.substr(0, tab)), line.substr(tab + 1)});
    }
    return lines;
  }

  std::size_t PresenceAsked() {
    std::set<std::string> asked;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.starts_with("GET USER ") && line.ends_with(" ONLINESTATUS"))
        asked.insert(line);
    }
    return asked.size();
  }
};

TEST_F(CallAnnouncementBench, CallAnnouncementWhileAThousandPresenceAnnouncementsWait) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  std::string world =
      "me taro.yamada 山田 太郎\nstatus ONLINE\nremove-contact echo123\nvideo-default VIDEO_NONE\n"
      "contact alice ONLINE Alice Liddell\n";
  for (int i = 1; i <= kContacts; ++i)
    world += "contact " + ContactName(i) + " OFFLINE 利用者 " + std::to_string(i) + "\n";
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), world));
  ASSERT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"),
                             "[Speech]\r\nSpeakPresenceOnline=1\r\nSpeakPresenceOffline=1\r\n"));
  SetEnvironmentVariableW(L"LUMIVOX_TIMED_TRANSCRIPT", InFolder(L"timed.txt").c_str());
  StartCompanion();
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  ASSERT_NE(main, nullptr) << "Parlino did not attach";
  ASSERT_TRUE(WaitUntil([&] { return PresenceAsked() >= kContacts + 1; },
                        std::chrono::milliseconds(120000)))
      << "not every contact's presence was asked";

  // A call with alice under way, the one the window shows.
  ASSERT_TRUE(SendSimControl("incoming-call alice 600"));
  ASSERT_TRUE(WaitUntil([&] {
    const auto lines = Timed();
    return std::any_of(lines.begin(), lines.end(), [](const TimedLine& l) {
      return l.line == "SPEAK Alice Liddellさんから着信です";
    });
  })) << "the call did not ring in";
  ASSERT_TRUE(SendSimControl("answer-in-skype alice"));
  ASSERT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話中"; }))
      << ControlText(main, kCallStatus);

  // The same hold with nothing waiting, for comparison.
  std::vector<double> quiet;
  for (int round = 0; round < 5; ++round) {
    const std::size_t before = Timed().size();
    const long long sentAt = CounterMicroseconds();
    ASSERT_TRUE(SendSimControl("hold alice"));
    long long heldAt = 0;
    ASSERT_TRUE(WaitUntil([&] {
      const std::vector<TimedLine> lines = Timed();
      for (std::size_t k = before; k < lines.size() && heldAt == 0; ++k) {
        if (lines[k].line == kHeldByPartner)
          heldAt = lines[k].micros;
      }
      return heldAt != 0;
    }));
    quiet.push_back(static_cast<double>(heldAt - sentAt) / 1000.0);
    ASSERT_TRUE(SendSimControl("resume alice"));
    ASSERT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話中"; }));
    Sleep(2500);  // the hold's announcement over
  }
  std::sort(quiet.begin(), quiet.end());

  std::vector<double> millis;
  for (int round = 0; round < kRounds; ++round) {
    const char* status = round % 2 == 0 ? "ONLINE" : "OFFLINE";
    const std::string summary = std::string("SPEAK ") + std::to_string(kContacts) + "人が" +
                                (round % 2 == 0 ? "オンライン" : "オフライン") + "になりました";
    for (int i = 1; i <= kContacts; ++i)
      ASSERT_TRUE(SendSimControl("presence " + ContactName(i) + " " + status));
    // The simulator sends each notice after its control command returned: let the last of
    // them arrive, well inside the second that presence is gathered for, so that the hold
    // notice is not queued behind them in the simulator.
    Sleep(300);
    const std::size_t before = Timed().size();
    const long long sentAt = CounterMicroseconds();
    ASSERT_TRUE(SendSimControl("hold alice"));
    long long heldAt = 0;
    bool summarised = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<TimedLine> lines = Timed();
          for (std::size_t k = before; k < lines.size(); ++k) {
            if (heldAt == 0 && lines[k].line == kHeldByPartner)
              heldAt = lines[k].micros;
            else if (heldAt != 0 && lines[k].line == summary)
              summarised = true;
          }
          return summarised;
        },
        std::chrono::milliseconds(30000)))
        << "round " << round << ": the hold " << (heldAt != 0 ? "was" : "was not")
        << " announced; no summary of " << kContacts << " after it";
    millis.push_back(static_cast<double>(heldAt - sentAt) / 1000.0);
    ASSERT_TRUE(SendSimControl("resume alice"));
    ASSERT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話中"; }));
  }
  for (double ms : millis)
    std::printf("%.1f ", ms);
  std::printf("\n");
  std::sort(millis.begin(), millis.end());
  std::printf(
      "call announcement with %d presence announcements waiting, %d rounds: median %.1f ms, "
      "worst %.1f ms (goal under 50 ms)\n",
      kContacts, kRounds, millis[millis.size() / 2], millis.back());
  std::printf("the same with nothing waiting, %zu rounds: median %.1f ms, worst %.1f ms\n",
              quiet.size(), quiet[quiet.size() / 2], quiet.back());
  std::fflush(stdout);
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
}

}  // namespace
}  // namespace parlino::e2e
