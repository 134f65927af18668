// Measurements, not checks: Parlino's CPU use while idle and its working set, attached to the
// simulator (with Skype's main window shown) and every option on (the Skype window timer's 50 ms
// ticks included), with a dozen and with 10,000 contacts. Benchmarks (label bench), left out of
// the test run; run with tests/e2e/run-e2e --mode bench build/win64 -R IdleUsage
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
#include "driver/linux_process.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kContacts = 10000;
constexpr DWORD kIdleSeconds = 60;

// User plus system CPU seconds of the Linux process running exe (Wine reports no CPU times of
// another process); a negative value when none.
double LinuxCpuSeconds(const std::wstring& exe) {
  const std::wstring folder = LinuxProcessFolder(exe);
  // Fields after the command name in parentheses: state is the 3rd, utime the 14th, stime the
  // 15th, counted in ticks of 1/100 s.
  const std::string stat = folder.empty() ? std::string() : ReadWholeFile(folder + L"\\stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos)
    return -1;
  std::vector<std::string> fields;
  std::string field;
  for (char c : stat.substr(close + 2)) {
    if (c == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  return fields.size() > 12 ? (std::stod(fields[11]) + std::stod(fields[12])) / 100.0 : -1;
}

std::string WorkingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(process, &memory, sizeof memory))
    return "(unknown)";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f MB (peak %.1f MB)", memory.WorkingSetSize / 1048576.0,
                memory.PeakWorkingSetSize / 1048576.0);
  return text;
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
    companion_ = StartCompanion();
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
    const std::string workingSet = WorkingSet(parlino.handle);
    const double before = LinuxCpuSeconds(ParlinoExe());
    ASSERT_GE(before, 0) << "Parlino's process was not found under /proc";
    const DWORD started = GetTickCount();
    Sleep(kIdleSeconds * 1000);
    const double elapsed = (GetTickCount() - started) / 1000.0;
    const double cpuSeconds = LinuxCpuSeconds(ParlinoExe()) - before;
    std::printf(
        "%d contacts: working set after start-up %s; the speech companion's, for "
        "Wine's own share: %s\n",
        contacts, workingSet.c_str(), WorkingSet(companion_.handle).c_str());
    std::printf("%d contacts: idle over %.1f s, %.2f s of CPU = %.2f %% of one core\n", contacts,
                elapsed, cpuSeconds, 100.0 * cpuSeconds / elapsed);
    EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
  }

  StartedProcess companion_;
};

TEST_F(IdleUsageTest, IdleCpuWithEveryOptionOn) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  const std::optional<StartedProcess> parlino = StartedWithContacts(12);
  ASSERT_TRUE(parlino.has_value()) << "Parlino did not attach and ask for every presence";
  Measure(*parlino, 12);
}

TEST_F(IdleUsageTest, WorkingSetAndIdleCpuWithTenThousandContacts) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  const std::optional<StartedProcess> parlino = StartedWithContacts(kContacts);
  ASSERT_TRUE(parlino.has_value()) << "Parlino did not attach and ask for every presence";
  Measure(*parlino, kContacts);
}

}  // namespace
}  // namespace parlino::e2e
