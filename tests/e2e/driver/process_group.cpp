/*
 * Starts the programs of a test and makes sure that they end with it. Start puts each new process
 * into one job object before its first instruction runs and keeps its handle; EndAll, which the
 * destructor also calls, ends the kept processes one by one and then whatever is left in the job.
 * QuoteArgument builds the command line for Start, and RunningProcesses looks processes up by
 * name, independently of any group.
 */
#include "driver/process_group.h"

#include <tlhelp32.h>  // after <windows.h>, which driver/process_group.h includes

#include <cstdio>

namespace parlino::e2e {

std::wstring QuoteArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  // An empty argument gets here too and becomes a pair of quotes; without them it would vanish
  // from the command line.
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only in front of a quote. There each is doubled and one more escapes
    // the quote, so one backslash and a quote become three backslashes and a quote; before any
    // other character they stay as they are.
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

ProcessGroup::ProcessGroup() {
  job_ = CreateJobObjectW(nullptr, nullptr);
  if (job_ != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
}

ProcessGroup::~ProcessGroup() {
  EndAll();
  if (job_ != nullptr) {
    CloseHandle(job_);
  }
}

StartedProcess ProcessGroup::Start(const std::wstring& exe,
                                   const std::vector<std::wstring>& arguments,
                                   const std::wstring& workingDirectory) {
  std::wstring commandLine = QuoteArgument(exe);
  for (const auto& argument : arguments) {
    commandLine += L' ';
    commandLine += QuoteArgument(argument);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Suspended until it is in the job, so that nothing it starts can escape the job. A start
  // that fails is tried twice more: under load Wine has been seen to refuse one for a moment.
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                       nullptr, workingDirectory.empty() ? nullptr : workingDirectory.c_str(),
                       &startup, &info))
      break;
    const DWORD error = GetLastError();
    std::fprintf(stderr, "starting %ls failed (attempt %d, error %lu)\n", exe.c_str(), attempt,
                 static_cast<unsigned long>(error));
    if (attempt == kAttempts)
      return {};
    Sleep(1000);
  }
  if (job_ != nullptr) {
    AssignProcessToJobObject(job_, info.hProcess);
  }
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  // The group keeps this handle and the caller gets a copy, which must not be closed and is of no
  // use after EndAll.
  processes_.push_back(info.hProcess);
  return StartedProcess{info.dwProcessId, info.hProcess};
}

bool ProcessGroup::IsRunning(const StartedProcess& process) {
  // A process handle becomes signalled when the process ends, so a zero wait that times out means
  // it is still running.
  return process.handle != nullptr && WaitForSingleObject(process.handle, 0) == WAIT_TIMEOUT;
}

std::int64_t ProcessGroup::WaitForExit(const StartedProcess& process, DWORD timeoutMs) {
  if (process.handle == nullptr ||
      WaitForSingleObject(process.handle, timeoutMs) != WAIT_OBJECT_0) {
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.handle, &code);
  // The 64-bit result keeps -1 apart from every exit code: 0xFFFFFFFF comes back as 4294967295.
  return code;
}

void ProcessGroup::EndAll() {
  // Last started first: Parlino before the simulator and the companion it depends on.
  for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
    if (WaitForSingleObject(*it, 0) == WAIT_TIMEOUT) {
      TerminateProcess(*it, 1);
      // TerminateProcess only requests the end, so up to 5 seconds are given for it to happen
      // before the next process is ended.
      WaitForSingleObject(*it, 5000);
    }
    CloseHandle(*it);
  }
  // Emptied so that a second call, such as the destructor's, does not close the handles again.
  processes_.clear();
  if (job_ != nullptr) {
    TerminateJobObject(job_, 1);  // whatever the processes started themselves
  }
}

std::vector<DWORD> RunningProcesses(const std::wstring& exeName) {
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return found;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, exeName.c_str()) == 0)
      found.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace parlino::e2e
