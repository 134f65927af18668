#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace parlino::e2e {

// A process started by a test.
struct StartedProcess {
  DWORD id = 0;
  HANDLE handle = nullptr;  // owned by the ProcessGroup that started it
};

// Starts processes and ends every one of them, and everything they started in turn, when it is
// destroyed: the processes run in a job object that kills its members when closed, and each
// one still running is also terminated explicitly in case the job limit is not honoured.
class ProcessGroup {
 public:
  ProcessGroup();
  ProcessGroup(const ProcessGroup&) = delete;
  ProcessGroup& operator=(const ProcessGroup&) = delete;
  ~ProcessGroup();

  // Starts exe (a full Windows path) with the given arguments (each quoted as needed) in
  // workingDirectory. Returns an id of 0 when the process could not be started.
  StartedProcess Start(const std::wstring& exe, const std::vector<std::wstring>& arguments,
                       const std::wstring& workingDirectory);

  static bool IsRunning(const StartedProcess& process);
  // Waits for the process to end; its exit code, or nothing-like -1 when it is still running.
  static std::int64_t WaitForExit(const StartedProcess& process, DWORD timeoutMs);

  void EndAll();

 private:
  HANDLE job_ = nullptr;
  std::vector<HANDLE> processes_;
};

// The ids of the running processes whose program file is named exeName (say L"notepad.exe").
std::vector<DWORD> RunningProcesses(const std::wstring& exeName);

// One command-line argument quoted the way CommandLineToArgvW reads it back.
std::wstring QuoteArgument(const std::wstring& argument);

}  // namespace parlino::e2e
