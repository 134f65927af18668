/*
 * Connects a Simulator to the Windows message queue: incoming messages become calls on the
 * Simulator, and the actions those calls return are sent as messages or applied to the window
 * state. Handle receives discover broadcasts, WM_COPYDATA texts and timer ticks, and Perform
 * either executes the resulting actions at once or queues them for FlushPending. Create has to
 * succeed before Run pumps messages. Sending can re-enter the window procedure, so the queue, the
 * attached client and the stop flag are kept in a consistent state before each send.
 */
#include "skype-sim/win32/sim_window.h"

#include <algorithm>
#include <string>
#include <utility>

#include "skype-sim/core/copydata_text.h"

namespace parlino::skypesim {

namespace {

constexpr UINT kFlushMessage = WM_APP + 1;
constexpr UINT_PTR kScheduleTimer = 1;

}  // namespace

// Blocks until the simulator has handled the command, for at most 5000 ms. False covers a refusal
// as well as a timeout or a failed send. The length counts the terminating zero, so "stop" travels
// as 5 bytes.
bool SendControl(HWND simulator, const std::string& command) {
  std::string text = command;
  COPYDATASTRUCT data{};
  data.dwData = kControlTag;
  data.cbData = static_cast<DWORD>(text.size() + 1);
  data.lpData = text.data();
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(simulator, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 5000, &result) != 0 &&
         result != 0;
}

// Keeps a reference to the simulator, which must therefore outlive this object. No window exists
// until Create; the clock behind NowMs starts here.
SimWindow::SimWindow(Simulator& simulator, bool posted, std::wstring mainWindowCaption)
    : simulator_(simulator),
      posted_(posted),
      mainWindowCaption_(std::move(mainWindowCaption)),
      start_(std::chrono::steady_clock::now()) {}

// After a normal close both handles are already null. This destroys what remains when Create
// failed halfway or Run was never entered.
SimWindow::~SimWindow() {
  if (mainWindow_ != nullptr) {
    DestroyWindow(mainWindow_);
  }
  if (window_ != nullptr) {
    DestroyWindow(window_);
  }
}

bool SimWindow::CreateMainWindow() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &SimWindow::MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kSkypeMainWindowClass;
  // Registering the same class name twice in one process fails, so a second Create there returns
  // false.
  if (RegisterClassW(&windowClass) == 0) {
    return false;
  }
  mainWindow_ = CreateWindowExW(0, kSkypeMainWindowClass, mainWindowCaption_.c_str(),
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                                480, nullptr, nullptr, instance, nullptr);
  return mainWindow_ != nullptr;
}

LRESULT CALLBACK SimWindow::MainWindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  // DefWindowProcW would destroy the window on WM_CLOSE; hiding it keeps mainWindow_ valid for a
  // later ShowMainWindow action.
  if (message == WM_CLOSE) {
    ShowWindow(window, SW_HIDE);  // Skype keeps running when its main window is closed
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool SimWindow::Create() {
  // Every process that registers the same string gets the same message number, which is how client
  // and simulator agree on it without a shared constant.
  discoverMessage_ = RegisterWindowMessageW(L"SkypeControlAPIDiscover");
  attachMessage_ = RegisterWindowMessageW(L"SkypeControlAPIAttach");
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &SimWindow::WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kSimWindowClass;
  if (RegisterClassW(&windowClass) == 0) {
    return false;
  }
  // A hidden top-level window: message-only windows do not receive broadcasts.
  window_ =
      CreateWindowExW(0, kSimWindowClass, L"Parlino Skype simulator", WS_OVERLAPPED, CW_USEDEFAULT,
                      CW_USEDEFAULT, 200, 100, nullptr, nullptr, instance, this);
  // A window that was created is left to the destructor when one of the message numbers is
  // missing.
  if (window_ == nullptr || discoverMessage_ == 0 || attachMessage_ == 0) {
    return false;
  }
  return mainWindowCaption_.empty() || CreateMainWindow();
}

int SimWindow::Run() {
  MSG message;
  // Zero means WM_QUIT and -1 an error; the comparison ends the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

LRESULT CALLBACK SimWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // The object pointer passed to CreateWindowExW arrives here and is stored with the window, so
    // that later messages can find their SimWindow.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<SimWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // window_ is still null while CreateWindowExW runs and null again after WM_DESTROY, so messages
  // from those phases get default handling.
  if (self == nullptr || self->window_ == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT SimWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // The number is known only at run time, so it cannot be a case label below.
  if (message == discoverMessage_ && discoverMessage_ != 0) {
    auto client = reinterpret_cast<HWND>(wParam);
    if (client != nullptr && client != window_ && IsWindow(client) && !stopping_) {
      // Set before Perform, because a SignalAttach action may run inside that call and reads
      // candidate_.
      candidate_ = client;
      Perform(simulator_.OnDiscover(NowMs()), posted_);
    }
    return 0;
  }
  switch (message) {
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<HWND>(wParam),
                        reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_TIMER:
      if (wParam == kScheduleTimer) {
        // Windows timers repeat. Stopping this one makes it fire once; Perform ends in Reschedule,
        // which sets it for the next due time.
        KillTimer(window_, kScheduleTimer);
        Perform(simulator_.Tick(NowMs()), false);
      }
      return 0;
    case kFlushMessage:
      // Cleared before flushing, so that actions queued while a send is in progress can post a
      // flush of their own.
      flushPosted_ = false;
      FlushPending();
      return 0;
    case WM_CLOSE:
      // Set before anything is destroyed, so that a FlushPending loop or a Perform further up the
      // stack stops sending.
      stopping_ = true;
      if (mainWindow_ != nullptr) {
        DestroyWindow(mainWindow_);
        mainWindow_ = nullptr;
      }
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // Keeps the destructor from destroying the window a second time; the quit message then ends
      // Run.
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

LRESULT SimWindow::OnCopyData(HWND sender, const COPYDATASTRUCT* data) {
  if (data == nullptr || stopping_) {
    return FALSE;
  }
  std::string text = CopyDataText(data->lpData, data->cbData);
  // Checked before the sender, since control commands may come from any window and SendControl
  // passes none.
  if (data->dwData == kControlTag) {
    // Control texts never go out from inside the controller's call: a client showing a message
    // box while it handles a notice must not hold up the process that controls the test.
    SimActions actions;
    std::string error;
    bool accepted = simulator_.OnControl(text, NowMs(), actions, error);
    Perform(std::move(actions), true);
    return accepted ? TRUE : FALSE;
  }
  if (client_ == nullptr || sender != client_) {
    simulator_.NoteNotHeard(text, NowMs());
    return FALSE;  // only the attached client talks to Skype
  }
  // The exchange resets the delay, so it holds up one command only. The sleep blocks this whole
  // thread, timer included.
  if (DWORD hang = std::exchange(hangNextMs_, 0); hang != 0) {
    Sleep(hang);  // a hung Skype: the client waits in its SendMessage or gives up
  }
  Perform(simulator_.OnCommand(text, NowMs()), posted_);
  return TRUE;
}

void SimWindow::Perform(SimActions actions, bool defer) {
  for (SimAction& action : actions) {
    if (stopping_) {
      break;
    }
    // Example: with A being sent and B still queued, a command the client sends from inside A
    // yields C, which must line up behind B.
    if (defer || !pending_.empty()) {
      pending_.push_back(std::move(action));
      if (!flushPosted_) {
        // If posting fails the flag stays false, and the next queued action tries again.
        flushPosted_ = PostMessageW(window_, kFlushMessage, 0, 0) != FALSE;
      }
    } else {
      Execute(action);
    }
  }
  Reschedule();
}

void SimWindow::FlushPending() {
  // Sending may re-enter the window procedure (the client answers with more commands); each
  // action is taken off the queue before it is carried out.
  while (!pending_.empty() && !stopping_) {
    SimAction action = std::move(pending_.front());
    pending_.pop_front();
    Execute(action);
  }
  Reschedule();
}

void SimWindow::Execute(const SimAction& action) {
  switch (action.kind) {
    case SimAction::Kind::SendText: {
      HWND client = client_;
      if (client == nullptr || !IsWindow(client)) {
        simulator_.NoteNotDelivered(action.text, NowMs());
        return;
      }
      std::string text = action.text;  // lives until the client's window procedure returned
      COPYDATASTRUCT data{};
      data.dwData = 0;
      data.cbData = static_cast<DWORD>(text.size() + 1);
      data.lpData = text.data();
      // Returns only when the client's window procedure has. Zero means that the client refused
      // the text or that the send failed; both are noted as not taken.
      if (SendMessageW(client, WM_COPYDATA, reinterpret_cast<WPARAM>(window_),
                       reinterpret_cast<LPARAM>(&data)) == 0) {
        simulator_.NoteNotTaken(action.text, NowMs());
      }
      if (action.reportReturn) {
        simulator_.NoteReturned(action.text, NowMs());
      }
      return;
    }
    case SimAction::Kind::SignalAttach: {
      // Status 0 attaches the window that discovered last; any other status detaches the current
      // client, even if a different window is being told.
      HWND target = candidate_;
      // The client may start sending from inside its attach handler: accept it first.
      client_ = action.status == 0 ? target : nullptr;
      if (target != nullptr && IsWindow(target)) {
        SendMessageW(target, attachMessage_, reinterpret_cast<WPARAM>(window_),
                     static_cast<LPARAM>(action.status));
      }
      return;
    }
    case SimAction::Kind::Detach:
      client_ = nullptr;
      return;
    case SimAction::Kind::Flood: {
      HWND target = action.window != 0 ? reinterpret_cast<HWND>(action.window) : client_;
      if (target == nullptr || !IsWindow(target)) {
        return;
      }
      LARGE_INTEGER frequency{}, start{}, end{};
      QueryPerformanceFrequency(&frequency);
      QueryPerformanceCounter(&start);
      for (const std::string& text : action.texts) {
        std::string bytes = text;
        COPYDATASTRUCT data{};
        data.cbData = static_cast<DWORD>(bytes.size() + 1);
        data.lpData = bytes.data();
        SendMessageW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(window_),
                     reinterpret_cast<LPARAM>(&data));
      }
      QueryPerformanceCounter(&end);
      // Elapsed microseconds, multiplied before dividing to keep fractions of a second: 25,000
      // ticks at 10,000,000 per second give 2,500.
      simulator_.NoteFlood(action.texts.size(),
                           (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart, NowMs());
      return;
    }
    case SimAction::Kind::HangNextCommand:
      hangNextMs_ = static_cast<DWORD>(action.status);
      return;
    case SimAction::Kind::ShowMainWindow:
      if (mainWindow_ != nullptr) {
        ShowWindow(mainWindow_, SW_SHOWNORMAL);
        SetForegroundWindow(mainWindow_);
      }
      return;
    case SimAction::Kind::Stop:
      // The flag drops the remaining actions at once. The close is posted because callers up the
      // stack still use window_.
      stopping_ = true;
      PostMessageW(window_, WM_CLOSE, 0, 0);
      return;
  }
}

// Setting a timer with the same id replaces the old one, so calling this after each batch leaves
// at most one pending.
void SimWindow::Reschedule() {
  if (window_ == nullptr || stopping_) {
    return;
  }
  std::optional<std::int64_t> due = simulator_.NextDueMs();
  if (!due) {
    KillTimer(window_, kScheduleTimer);
    return;
  }
  // An overdue time gives a negative delay: due at 5000 with the clock at 5200 is -200, raised to
  // USER_TIMER_MINIMUM. The upper bound keeps the cast to UINT in range.
  std::int64_t delay = std::clamp<std::int64_t>(*due - NowMs(), USER_TIMER_MINIMUM, 0x7FFFFFFF);
  SetTimer(window_, kScheduleTimer, static_cast<UINT>(delay), nullptr);
}

// Milliseconds since construction on a monotonic clock, so changing the system time does not shift
// the schedule.
std::int64_t SimWindow::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

}  // namespace parlino::skypesim
