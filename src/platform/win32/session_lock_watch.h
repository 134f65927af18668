#pragma once

#include "platform/win32/windows_api.h"

namespace parlino::win32 {

// Follows whether the Windows session is locked: a message-only window of the class
// kSessionWatchClass takes the session's WM_WTSSESSION_CHANGE notices (registered with
// WTSRegisterSessionNotification for this session). The session counts as unlocked until a lock
// is told, as a program is started in an unlocked session.
class SessionLockWatch {
 public:
  static constexpr const wchar_t* kSessionWatchClass = L"ParlinoSessionWatch";

  explicit SessionLockWatch(HINSTANCE instance);
  SessionLockWatch(const SessionLockWatch&) = delete;
  SessionLockWatch& operator=(const SessionLockWatch&) = delete;
  ~SessionLockWatch();

  bool Locked() const { return locked_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  bool registered_ = false;
  bool locked_ = false;
};

}  // namespace parlino::win32
