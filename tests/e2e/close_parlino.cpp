// close-parlino.exe: ends every running Parlino.exe the way its title bar's close button does
// (SC_CLOSE, then "はい" to the exit confirmation), so that it saves its options as it goes.
// scripts/run uses it for Ctrl+C. Exit code 0 when each one ended, 1 when none was running,
// 2 when one did not end (it may be waiting for an answer to another box).
#include <windows.h>

#include <tlhelp32.h>  // after <windows.h>

#include <cwchar>
#include <vector>

#include "driver/wait.h"
#include "driver/windows.h"

namespace {

using namespace parlino::e2e;

std::vector<DWORD> ParlinoProcesses() {
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, L"Parlino.exe") == 0)
      found.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return found;
}

// Whether the process ended within timeoutMs.
bool Ends(HANDLE process, DWORD timeoutMs) {
  return WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
}

bool Close(DWORD processId) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (process == nullptr)
    return true;  // gone already
  bool ended = false;
  // A second try only when the first met no confirmation (Parlino was still starting up).
  for (int attempt = 0; attempt < 2 && !ended; ++attempt) {
    // The main window is the visible dialog whose caption begins with "Parlino" (so does the
    // debug window's, which SC_CLOSE only hides).
    for (HWND window : FindTopLevelWindows({processId, "#32770", "Parlino", true}))
      SendSysCommand(window, SC_CLOSE);
    std::optional<MessageBoxInfo> box;
    if (WaitUntil([&] { return (box = FindMessageBox(processId, "Parlino終了")).has_value(); },
                  std::chrono::milliseconds(5000)))
      PressMessageBoxButton(box->window, IDYES);
    ended = Ends(process, 10000);
  }
  CloseHandle(process);
  return ended;
}

}  // namespace

int main() {
  const std::vector<DWORD> running = ParlinoProcesses();
  if (running.empty())
    return 1;
  bool all = true;
  for (DWORD id : running)
    all = Close(id) && all;
  return all ? 0 : 2;
}
