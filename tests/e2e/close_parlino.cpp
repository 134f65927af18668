// close-parlino.exe: ends every running Parlino.exe the way its title bar's close button does
// (SC_CLOSE, then "はい" to the exit confirmation), so that it saves its options as it goes.
// scripts/run uses it for Ctrl+C. Exit code 0 when each one ended, 1 when none was running,
// 2 when one did not end (it may be waiting for an answer to another box).
#include <windows.h>

#include <vector>

#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace {

using namespace parlino::e2e;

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
  const std::vector<DWORD> running = RunningProcesses(L"Parlino.exe");
  if (running.empty())
    return 1;
  bool all = true;
  for (DWORD id : running)
    all = Close(id) && all;
  return all ? 0 : 2;
}
