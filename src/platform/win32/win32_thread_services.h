#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <memory>

#include "platform/thread_services.h"
#include "platform/win32/unique_handle.h"

namespace parlino::win32 {

// Worker threads with message queues, and calls back to the user-interface thread through a
// message-only window that the constructor creates on the calling thread (which must be the
// user-interface thread, the one that runs the main window).
class Win32ThreadServices : public ThreadServices {
 public:
  explicit Win32ThreadServices(HINSTANCE instance);
  ~Win32ThreadServices() override;
  Win32ThreadServices(const Win32ThreadServices&) = delete;
  Win32ThreadServices& operator=(const Win32ThreadServices&) = delete;

  std::unique_ptr<WorkerThread> Start(std::function<void()> body) override;
  void RunOnUiThread(const std::function<void()>& call) override;

 private:
  HINSTANCE instance_;
  DWORD uiThreadId_;
  HWND window_ = nullptr;
};

}  // namespace parlino::win32
