/*
 * Hands its own address to a hidden window as the create parameter; the window procedure keeps it
 * in the user data and turns lock and unlock notices into a flag. Notices are handled only while
 * the constructing thread processes messages.
 */
#include "platform/win32/session_lock_watch.h"

#include <wtsapi32.h>

namespace parlino::win32 {

SessionLockWatch::SessionLockWatch(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &SessionLockWatch::WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kSessionWatchClass;
  ::RegisterClassExW(&windowClass);  // fails harmlessly when already registered
  window_ = ::CreateWindowExW(0, kSessionWatchClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              instance, this);
  // Without a window or registration no notice arrives and the flag stays false.
  if (window_ != nullptr)
    registered_ = ::WTSRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION) != FALSE;
}

SessionLockWatch::~SessionLockWatch() {
  if (window_ == nullptr)
    return;
  if (registered_)
    ::WTSUnRegisterSessionNotification(window_);
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  ::DestroyWindow(window_);
}

LRESULT CALLBACK SessionLockWatch::WindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == WM_WTSSESSION_CHANGE) {
    // Null once the destructor has cleared it, so a late notice cannot touch the dying object.
    auto* watch = reinterpret_cast<SessionLockWatch*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (watch != nullptr && wParam == WTS_SESSION_LOCK)
      watch->locked_ = true;
    else if (watch != nullptr && wParam == WTS_SESSION_UNLOCK)
      watch->locked_ = false;
    return 0;
  }
  // WM_NCCREATE ends here too: creation fails unless it is answered TRUE.
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace parlino::win32
