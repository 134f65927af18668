// A measurement, not a check: Parlino's CPU use while idle and its working set, attached to the
// simulator with 10,000 contacts and every option on (the Skype window timer's 50 ms ticks
// included). Skipped in the normal run; run it with
//   PARLINO_E2E_MEASURE=1 tests/e2e/run-e2e --mode null build/win64 -R IdleUsage -V
// It prints the figures; it asserts only that the program stayed up and attached.
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <cstdio>
#include <string>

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

class IdleUsageTest : public E2eTest {};

TEST_F(IdleUsageTest, IdleCpuAndWorkingSetWithTenThousandContacts) {
  wchar_t wanted[8] = {};
  if (GetEnvironmentVariableW(L"PARLINO_E2E_MEASURE", wanted, 8) == 0)
    GTEST_SKIP() << "a measurement: set PARLINO_E2E_MEASURE=1 to run it";
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();

  std::string world = "me taro.yamada 山田 太郎\nstatus ONLINE\n";
  for (int i = 0; i < kContacts; ++i) {
    world += "contact user" + std::to_string(i) + (i % 3 == 0 ? " ONLINE" : " OFFLINE") +
             " 利用者 " + std::to_string(i) + "\n";
  }
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), world));
  ASSERT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"),
                             "[General]\r\nViewMode=1\r\nNoOffline=1\r\nnoskypewindow=1\r\n"
                             "videoautostart=1\r\ntasktray=1\r\nonlymessage=1\r\n"));
  StartCompanion();
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada");
  ASSERT_NE(main, nullptr) << "Parlino did not attach";
  // Start-up is over once every contact's presence has been asked for and answered.
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const std::string& line : ReadSimLog(SimLogPath()))
          if (line == "GET USER user" + std::to_string(kContacts - 1) + " ONLINESTATUS")
            return true;
        return false;
      },
      std::chrono::milliseconds(120000)));
  Sleep(5000);

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  ASSERT_TRUE(GetProcessMemoryInfo(parlino.handle, &memory, sizeof memory));
  const std::uint64_t before = CpuTime100ns(parlino.handle);
  const DWORD started = GetTickCount();
  Sleep(kIdleSeconds * 1000);
  const double elapsed = (GetTickCount() - started) / 1000.0;
  const double cpuSeconds = (CpuTime100ns(parlino.handle) - before) / 1e7;
  std::printf("Parlino after start-up with %d contacts: working set %.1f MB (peak %.1f MB)\n",
              kContacts, memory.WorkingSetSize / 1048576.0, memory.PeakWorkingSetSize / 1048576.0);
  std::printf("Parlino idle over %.1f s: %.3f s of CPU = %.2f %% of one core\n", elapsed,
              cpuSeconds, 100.0 * cpuSeconds / elapsed);
  RecordProperty("working_set_mb", std::to_string(memory.WorkingSetSize / 1048576.0));
  RecordProperty("idle_cpu_percent", std::to_string(100.0 * cpuSeconds / elapsed));
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
}

}  // namespace
}  // namespace parlino::e2e
