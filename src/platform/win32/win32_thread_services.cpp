#include "platform/win32/win32_thread_services.h"

#include <process.h>

#include <memory>
#include <utility>

namespace parlino::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"ParlinoUiThreadCalls";
constexpr UINT kRunCall = WM_APP + 0x51;

LRESULT CALLBACK CallWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunCall) {
    // Nothing may unwind through the system's frames.
    try {
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
    } catch (...) {
    }
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

class Win32WorkerThread : public WorkerThread {
 public:
  explicit Win32WorkerThread(std::function<void()> body)
      : body_(std::make_unique<std::function<void()>>(std::move(body))) {
    ready_.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    unsigned id = 0;
    thread_.Reset(reinterpret_cast<HANDLE>(
        ::_beginthreadex(nullptr, 0, &Win32WorkerThread::Main, this, 0, &id)));
    threadId_ = id;
    // The thread's message queue exists before anyone can ask it to quit.
    if (thread_ && ready_)
      ::WaitForSingleObject(ready_.Get(), INFINITE);
  }
  ~Win32WorkerThread() override = default;

  void AskToQuit() override {
    if (thread_)
      ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  }

  void Join() override {
    if (!thread_)
      return;
    HANDLE handle = thread_.Get();
    for (;;) {
      DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, 0);
      if (woke != WAIT_OBJECT_0 + 1)
        break;  // the thread ended (or the wait failed)
      // Delivers the messages other threads sent to this one, the worker's calls included.
      MSG message;
      ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    thread_.Reset();
  }

 private:
  // The object is used only until ready_ is set (the constructor waits for it): the body is the
  // thread's own from then on, so that destroying the object never frees what the thread runs.
  static unsigned __stdcall Main(void* self) {
    auto& thread = *static_cast<Win32WorkerThread*>(self);
    const std::unique_ptr<std::function<void()>> body = std::move(thread.body_);
    MSG message;
    ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // creates the queue
    ::SetEvent(thread.ready_.Get());
    try {
      (*body)();
    } catch (...) {
    }
    return 0;
  }

  std::unique_ptr<std::function<void()>> body_;
  UniqueHandle ready_;
  UniqueHandle thread_;
  DWORD threadId_ = 0;
};

}  // namespace

Win32ThreadServices::Win32ThreadServices(HINSTANCE instance)
    : instance_(instance), uiThreadId_(::GetCurrentThreadId()) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = CallWindowProc;
  windowClass.hInstance = instance_;
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);
  window_ = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_,
                              nullptr);
}

Win32ThreadServices::~Win32ThreadServices() {
  if (window_ != nullptr)
    ::DestroyWindow(window_);
  ::UnregisterClassW(kWindowClass, instance_);
}

std::unique_ptr<WorkerThread> Win32ThreadServices::Start(std::function<void()> body) {
  return std::make_unique<Win32WorkerThread>(std::move(body));
}

void Win32ThreadServices::RunOnUiThread(const std::function<void()>& call) {
  if (::GetCurrentThreadId() == uiThreadId_ || window_ == nullptr) {
    call();
    return;
  }
  ::SendMessageW(window_, kRunCall, 0, reinterpret_cast<LPARAM>(&call));
}

}  // namespace parlino::win32
