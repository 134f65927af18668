// lumivox-companion.exe: stands in for the speech companion's process. While it runs it holds
// the mutex "Mutex:Lumivox", which is how Parlino knows that speech is available. It ends
// cleanly on WM_CLOSE to its hidden window "LumivoxCompanionWindow" and on Ctrl+C.
#include <cstdio>

#include <windows.h>

namespace {

constexpr wchar_t kMutexName[] = L"Mutex:Lumivox";
constexpr wchar_t kWindowClass[] = L"LumivoxCompanionWindow";

HWND companionWindow = nullptr;

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() {
    if (handle_ != nullptr) {
      CloseHandle(handle_);
    }
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Runs on a thread of its own: hand the request to the window's thread.
BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      PostMessageW(companionWindow, WM_CLOSE, 0, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int main() {
  OwnedHandle mutex(CreateMutexW(nullptr, FALSE, kMutexName));
  if (mutex.get() == nullptr) {
    std::fprintf(stderr, "lumivox-companion: cannot create the mutex (error %lu)\n",
                 GetLastError());
    return 1;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    std::fprintf(stderr, "lumivox-companion: another companion is already running\n");
    return 1;
  }

  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0) {
    std::fprintf(stderr, "lumivox-companion: cannot register the window class\n");
    return 1;
  }
  // A hidden top-level window (not message-only), so that other programs can find it.
  companionWindow =
      CreateWindowExW(0, kWindowClass, L"Lumivox companion", WS_OVERLAPPED, CW_USEDEFAULT,
                      CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, nullptr);
  if (companionWindow == nullptr) {
    std::fprintf(stderr, "lumivox-companion: cannot create its window\n");
    return 1;
  }
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  std::fprintf(stderr, "lumivox-companion: running\n");

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  std::fprintf(stderr, "lumivox-companion: stopped\n");
  return 0;
}
