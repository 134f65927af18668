#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include <windows.h>

#include "skype-sim/core/simulator.h"

namespace parlino::skypesim {

inline constexpr wchar_t kSimWindowClass[] = L"ParlinoSkypeSim";
inline constexpr ULONG_PTR kControlTag = 0x534B5953;  // 'SKYS'
inline constexpr wchar_t kSkypeMainWindowClass[] = L"tSkMainForm.UnicodeClass";

// Hands one control command to the simulator window of another process; true when taken.
bool SendControl(HWND simulator, const std::string& command);

// The simulator's hidden top-level window: it answers the discover broadcast, takes commands
// from the attached client and control commands from anyone, and carries out what the
// Simulator asks for on the wire. One timer drives the scheduled notifications.
class SimWindow {
 public:
  // posted: replies go out after the client's SendMessage returned instead of from inside it.
  // mainWindowCaption: when not empty, a visible window of Skype's main window class with this
  // caption is shown too; closing it hides it, as Skype's own does.
  SimWindow(Simulator& simulator, bool posted, std::wstring mainWindowCaption);
  SimWindow(const SimWindow&) = delete;
  SimWindow& operator=(const SimWindow&) = delete;
  ~SimWindow();

  bool Create();
  // Runs the message loop until the window is closed ("stop" or WM_CLOSE); the exit code.
  int Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateMainWindow();
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT* data);
  // Carries the actions out now, or queues them for a posted flush when defer is set or
  // earlier ones still wait (so that nothing overtakes).
  void Perform(SimActions actions, bool defer);
  void Execute(const SimAction& action);
  void FlushPending();
  void Reschedule();
  std::int64_t NowMs() const;

  Simulator& simulator_;
  bool posted_;
  std::wstring mainWindowCaption_;
  HWND window_ = nullptr;
  HWND mainWindow_ = nullptr;
  HWND client_ = nullptr;     // the attached client; commands from other windows are ignored
  HWND candidate_ = nullptr;  // the window that discovered last
  DWORD hangNextMs_ = 0;      // the next client command is answered only after this long
  UINT discoverMessage_ = 0;
  UINT attachMessage_ = 0;
  std::deque<SimAction> pending_;
  bool flushPosted_ = false;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace parlino::skypesim
