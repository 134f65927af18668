// Measurements, not checks: Parlino's CPU use while idle and its working set, attached to the
// simulator (with Skype's main window shown) and every option on (the Skype window timer's 50 ms
// ticks included), with a dozen and with 10,000 contacts. Skipped in the normal run; run with
//   PARLINO_E2E_MEASURE=1 tests/e2e/run-e2e --mode null build/win64 -R IdleUsage -V
// They print the figures and assert only that the program got through start-up and stayed up.
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kContacts = 10000;
constexpr DWORD kIdleSeconds = 60;

std::uint64_t CpuTime100ns(HANDLE process) {
  FILETIME created{}, ended{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &ended, &kernel, &user))
    return 0;
  auto value = [](const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return value(kernel) + value(user);
}

class IdleUsageTest : public E2eTest {
 protected:
  // Parlino with every option on, attached to a simulator holding `contacts` contacts, once it
  // has asked for the last contact's presence; nullopt when it did not get there in time.
  std::optional<StartedProcess> StartedWithContacts(int contacts) {
    std::string world = "me taro.yamada 山田 太郎\nstatus ONLINE\n";
    for (int i = 0; i < contacts; ++i) {
      world += "contact user" + std::to_string(i) + (i % 3 == 0 ? " ONLINE" : " OFFLINE") +
               " 利用者 " + std::to_string(i) + "\n";
    }
    if (!WriteFileBytes(InFolder(L"world.txt"), world) ||
        !WriteFileBytes(InFolder(L"Parlino.ini"),
                        "[General]\r\nViewMode=1\r\nNoOffline=1\r\nnoskypewindow=1\r\n"
                        "videoautostart=1\r\ntasktray=1\r\nonlymessage=1\r\n"))
      return std::nullopt;
    StartCompanion();
    StartSimulator({L"--scenario", InFolder(L"world.txt"), L"--main-window"});
    StartedProcess parlino = StartParlino();
    if (WaitForWindow(parlino, "Parlino: taro.yamada") == nullptr)
      return std::nullopt;
    // Polled once a second: the simulator's log grows long.
    const DWORD started = GetTickCount();
    for (;;) {
      std::set<std::string> asked;
      for (const std::string& line : ReadSimLog(SimLogPath())) {
        if (line.starts_with("GET USER user") && line.ends_with(" ONLINESTATUS"))
          asked.insert(line);
      }
      if (asked.size() == static_cast<std::size_t>(contacts))
        break;
      if (GetTickCount() - started > 600000)
        return std::nullopt;
      Sleep(1000);
    }
    std::printf("start-up with %d contacts: %.1f s until every presence was asked for\n", contacts,
                (GetTickCount() - started) / 1000.0);
    Sleep(5000);
    return parlino;
  }

  // Prints the working set now and the CPU used over the next minute.
  void Measure(const StartedProcess& parlino, int contacts) {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ASSERT_TRUE(GetProcessMemoryInfo(parlino.handle, &memory, sizeof memory));
    const std::uint64_t before = CpuTime100ns(parlino.handle);
    const DWORD started = GetTickCount();
    Sleep(kIdleSeconds * 1000);
    const double elapsed = (GetTickCount() - started) / 1000.0;
    const double cpuSeconds = (CpuTime100ns(parlino.handle) - before) / 1e7;
    std::printf("%d contacts: working set after start-up %.1f MB (peak %.1f MB)\n", contacts,
                memory.WorkingSetSize / 1048576.0, memory.PeakWorkingSetSize / 1048576.0);
    std::printf("%d contacts: idle over %.1f s, %.3f s of CPU = %.2f %% of one core\n", contacts,
                elapsed, cpuSeconds, 100.0 * cpuSeconds / elapsed);
    EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
  }

  static bool Wanted() {
    wchar_t value[8] = {};
    return GetEnvironmentVariableW(L"PARLINO_E2E_MEASURE", value, 8) != 0;
  }
};

TEST_F(IdleUsageTest, IdleCpuWithEveryOptionOn) {
  if (!Wanted())
    GTEST_SKIP() << "a measurement: set PARLINO_E2E_MEASURE=1 to run it";
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  const std::optional<StartedProcess> parlino = StartedWithContacts(12);
  ASSERT_TRUE(parlino.has_value()) << "Parlino did not attach and ask for every presence";
  Measure(*parlino, 12);
}

TEST_F(IdleUsageTest, WorkingSetAndIdleCpuWithTenThousandContacts) {
  if (!Wanted())
    GTEST_SKIP() << "a measurement: set PARLINO_E2E_MEASURE=1 to run it";
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  const std::optional<StartedProcess> parlino = StartedWithContacts(kContacts);
  ASSERT_TRUE(parlino.has_value()) << "Parlino did not attach and ask for every presence";
  Measure(*parlino, kContacts);
}

}  // namespace
}  // namespace parlino::e2e
