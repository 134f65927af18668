// soak-sampler.exe: watches a running Parlino from outside its process and writes one CSV line
// per sample:
//   soak-sampler.exe --pid N --out FILE [--exe PATH] [--interval-ms 2000] [--probe-ms 100]
//                    [--stop-event NAME] [--stacks FILE] [--stacks-after-ms 150]
// Every probe interval it sends WM_NULL to Parlino's main window and times the answer; every
// sample interval it writes the worst answer time since the last line, the process's memory,
// handle, GDI and USER object, thread and window counts, and the sizes of Parlino's tables (the
// main window's table size query, answered when Parlino runs with PARLINO_TEST_HOOKS=1). It ends
// when Parlino has ended or the named event is set. With --stacks, a WM_NULL left waiting longer
// than --stacks-after-ms has the main window's thread's stack written to FILE (busy_stacks.h).
// Wine reports neither private bytes nor handle, GDI and USER counts of another process (they
// read 0 there); with --exe (Parlino's Windows path) the sampler also reads the anonymous
// resident memory of the Linux process running it (RssAnon in /proc/<pid>/status, through
// Wine's drive Z:), which is the heap the program allocated: the private bytes' stand-in.
#include <windows.h>
// psapi.h and tlhelp32.h need the types of windows.h first.
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "busy_stacks.h"
#include "driver/linux_process.h"
#include "mainwindow/table_size_query.h"

namespace {

using parlino::e2e::LinuxProcessFolder;
using parlino::e2e::ReadWholeFile;
using parlino::soak::BusyStacks;
using parlino::soak::NowMs;

constexpr UINT kAnswerWaitMs = 5000;  // a WM_NULL not answered in this long counts as this long

struct Options {
  DWORD pid = 0;
  std::wstring out;
  DWORD intervalMs = 2000;
  DWORD probeMs = 100;
  std::wstring stopEvent;
  std::wstring exe;
  std::wstring stacks;
  DWORD stacksAfterMs = 150;
};

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring name = argv[i];
    const wchar_t* value = argv[i + 1];
    if (name == L"--pid")
      options.pid = static_cast<DWORD>(std::wcstoul(value, nullptr, 10));
    else if (name == L"--out")
      options.out = value;
    else if (name == L"--interval-ms")
      options.intervalMs = static_cast<DWORD>(std::wcstoul(value, nullptr, 10));
    else if (name == L"--probe-ms")
      options.probeMs = static_cast<DWORD>(std::wcstoul(value, nullptr, 10));
    else if (name == L"--stop-event")
      options.stopEvent = value;
    else if (name == L"--exe")
      options.exe = value;
    else if (name == L"--stacks")
      options.stacks = value;
    else if (name == L"--stacks-after-ms")
      options.stacksAfterMs = static_cast<DWORD>(std::wcstoul(value, nullptr, 10));
    else
      return false;
  }
  return options.pid != 0 && !options.out.empty() && options.intervalMs > 0 && options.probeMs > 0;
}

struct WindowSearch {
  DWORD pid;
  HWND main = nullptr;
  int count = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM data) {
  ++reinterpret_cast<WindowSearch*>(data)->count;
  return TRUE;
}

// Counts the process's top-level windows and their descendants, and finds the main window: the
// dialog whose caption begins with "Parlino:" (the debug window's caption does not).
BOOL CALLBACK VisitTopLevel(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search.pid)
    return TRUE;
  ++search.count;
  EnumChildWindows(window, CountChild, data);
  wchar_t caption[16] = {};
  GetWindowTextW(window, caption, 16);
  if (search.main == nullptr && std::wcsncmp(caption, L"Parlino:", 8) == 0)
    search.main = window;
  return TRUE;
}

int ThreadCount(DWORD pid) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == pid)
      ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// A "Name:   123 kB" line of /proc/<pid>/status, or -1.
long long StatusKilobytes(const std::wstring& folder, const char* name) {
  if (folder.empty())
    return -1;
  const std::string status = ReadWholeFile(folder + L"\\status");
  const std::size_t at = status.find(std::string("\n") + name + ":");
  if (at == std::string::npos)
    return -1;
  return std::strtoll(status.c_str() + at + std::strlen(name) + 2, nullptr, 10);
}

// How long the window took to answer WM_NULL; kAnswerWaitMs when it did not answer in time.
double WmNullAnswerMs(HWND window, BusyStacks& stacks) {
  const double start = NowMs();
  stacks.ProbeStarted(GetWindowThreadProcessId(window, nullptr), start);
  DWORD_PTR result = 0;
  const bool answered =
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerWaitMs, &result) != 0;
  stacks.ProbeEnded();
  return answered ? NowMs() - start : kAnswerWaitMs;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(
        "usage: soak-sampler.exe --pid N --out FILE [--interval-ms 2000] [--probe-ms 100] "
        "[--stop-event NAME] [--stacks FILE] [--stacks-after-ms 150]\n",
        stderr);
    return 2;
  }
  HANDLE process =
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, options.pid);
  if (process == nullptr) {
    std::fprintf(stderr, "soak-sampler: no process %lu\n", options.pid);
    return 1;
  }
  HANDLE stop = options.stopEvent.empty()
                    ? nullptr
                    : CreateEventW(nullptr, TRUE, FALSE, options.stopEvent.c_str());
  FILE* out = _wfopen(options.out.c_str(), L"w");
  if (out == nullptr) {
    std::fputs("soak-sampler: cannot write the output file\n", stderr);
    return 1;
  }
  std::fputs(
      "seconds,working_set_kb,private_kb,linux_rss_anon_kb,handles,gdi_objects,user_objects,"
      "threads,windows,wm_null_worst_ms,wm_null_probes",
      out);
  for (std::string_view name : parlino::kTableSizeNames)
    std::fprintf(out, ",%.*s", static_cast<int>(name.size()), name.data());
  std::fputs("\n", out);
  std::fflush(out);

  const std::wstring linuxProcess = options.exe.empty() ? L"" : LinuxProcessFolder(options.exe);
  const double started = NowMs();
  FILE* stacksOut = options.stacks.empty() ? nullptr : _wfopen(options.stacks.c_str(), L"w");
  std::optional<BusyStacks> stacks;
  stacks.emplace(process, stacksOut, options.stacksAfterMs, 100, started);
  double nextSample = started + options.intervalMs;
  double worst = 0;
  int probes = 0;
  for (;;) {
    HANDLE waits[2] = {process, stop};
    const DWORD woke =
        WaitForMultipleObjects(stop != nullptr ? 2 : 1, waits, FALSE, options.probeMs);
    if (woke != WAIT_TIMEOUT)
      break;  // Parlino ended, or the run asked the sampler to stop
    WindowSearch search{options.pid};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.main != nullptr) {
      const double answer = WmNullAnswerMs(search.main, *stacks);
      worst = answer > worst ? answer : worst;
      ++probes;
    }
    if (NowMs() < nextSample)
      continue;
    nextSample += options.intervalMs;

    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                         sizeof memory);
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    std::fprintf(out, "%.1f,%llu,%llu,%lld,%lu,%lu,%lu,%d,%d,%.1f,%d", (NowMs() - started) / 1000.0,
                 static_cast<unsigned long long>(memory.WorkingSetSize / 1024),
                 static_cast<unsigned long long>(memory.PrivateUsage / 1024),
                 StatusKilobytes(linuxProcess, "RssAnon"), handles,
                 GetGuiResources(process, GR_GDIOBJECTS), GetGuiResources(process, GR_USEROBJECTS),
                 ThreadCount(options.pid), search.count, worst, probes);
    for (std::size_t i = 0; i < parlino::kTableSizeNames.size(); ++i) {
      DWORD_PTR size = static_cast<DWORD_PTR>(-1);
      if (search.main == nullptr || SendMessageTimeoutW(search.main, parlino::kTableSizeQuery, i, 0,
                                                        SMTO_NORMAL, kAnswerWaitMs, &size) == 0)
        size = static_cast<DWORD_PTR>(-1);
      std::fprintf(out, ",%lld", static_cast<long long>(static_cast<LONG_PTR>(size)));
    }
    std::fputs("\n", out);
    std::fflush(out);
    worst = 0;
    probes = 0;
  }
  stacks.reset();  // its thread ends before its file closes
  if (stacksOut != nullptr)
    std::fclose(stacksOut);
  std::fclose(out);
  CloseHandle(process);
  return 0;
}
