// skype-sim-client.exe: a minimal Skype desktop API client for trying the simulator by hand and
// from scripts.
//
//   skype-sim-client [--timeout MS] [--wait MS] [--expect TEXT]... [COMMAND]...
//     Broadcasts the discover message, waits for the attach message (prints "attach N"), sends
//     each COMMAND and prints every text that arrives ("<- TEXT"), then listens --wait ms more
//     (default 500). Exit code 0 when the attach succeeded and every --expect text arrived.
//   skype-sim-client --control LINE
//     Hands one control command to the running simulator; exit code 0 when it was taken.
#include <chrono>
#include <string>
#include <vector>

#include <windows.h>

#include "skype-sim/core/copydata_text.h"
#include "text/encoding.h"

namespace {

// Sent in dwData to mark a control line; an API command goes out with 0 there instead.
constexpr ULONG_PTR kControlTag = 0x534B5953;  // 'SKYS'

// Stays 0 until wmain registers the message. ClientProc tests for that, since message number 0 is
// WM_NULL and would otherwise pass for an attach.
UINT g_attachMessage = 0;
HWND g_skype = nullptr;
// -1 means that no attach message has come yet; wmain waits for any value from 0 up.
int g_attachStatus = -1;
std::vector<std::string> g_received;

std::string Utf8(const wchar_t* wide) {
  std::wstring_view view(wide);
  return parlino::text::Utf16ToUtf8(std::u16string(view.begin(), view.end()));
}

void PrintLine(const std::string& utf8) {
  std::string line = utf8 + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
}

// Runs inside Pump, and also inside a SendMessage call of this thread, because Windows delivers
// messages sent by other threads while it waits. It therefore reports through the globals, which
// wmain reads afterwards.
LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_attachMessage && g_attachMessage != 0) {
    g_attachStatus = static_cast<int>(lParam);
    // Just status 0 yields a window to talk to. Another status ends wmain's wait too, but leaves
    // g_skype null, and the program then exits with 1.
    if (g_attachStatus == 0) {
      g_skype = reinterpret_cast<HWND>(wParam);
    }
    PrintLine("attach " + std::to_string(g_attachStatus));
    return 1;
  }
  // Texts count only from the window that attached; others go to the default handler.
  if (message == WM_COPYDATA && g_skype != nullptr && reinterpret_cast<HWND>(wParam) == g_skype) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    std::string text = parlino::skypesim::CopyDataText(data->lpData, data->cbData);
    PrintLine("<- " + text);
    g_received.push_back(text);
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Handles messages for about ms milliseconds, or until done() holds.
template <typename Done>
void Pump(DWORD ms, Done done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < end) {
    // Waits at most 20 ms at a time, so done() and the deadline are checked even when no message
    // arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    }
  }
}

// Blocks until the receiver has handled the message, so the local copy outlives its use. The size
// counts the terminating zero, which std::string keeps behind its last character.
bool SendText(HWND target, HWND from, ULONG_PTR tag, const std::string& text) {
  std::string copy = text;
  COPYDATASTRUCT data{};
  data.dwData = tag;
  data.cbData = static_cast<DWORD>(copy.size() + 1);
  data.lpData = copy.data();
  return SendMessageW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                      reinterpret_cast<LPARAM>(&data)) != 0;
}

int Control(const std::string& line) {
  HWND simulator = FindWindowW(L"ParlinoSkypeSim", nullptr);
  if (simulator == nullptr) {
    PrintLine("no simulator is running");
    return 1;
  }
  bool taken = SendText(simulator, nullptr, kControlTag, line);
  PrintLine(taken ? "taken" : "refused (see the simulator's log)");
  return taken ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  DWORD timeoutMs = 5000;
  DWORD waitMs = 500;
  std::vector<std::string> commands;
  std::vector<std::string> expected;
  for (int i = 1; i < argc; ++i) {
    std::wstring arg = argv[i];
    bool hasValue = i + 1 < argc;
    // Returns at once, so other arguments have no effect. An option that comes last without its
    // value falls through to the final branch and is sent as a command.
    if (arg == L"--control" && hasValue) {
      return Control(Utf8(argv[i + 1]));
    } else if (arg == L"--timeout" && hasValue) {
      timeoutMs = static_cast<DWORD>(_wtoi(argv[++i]));
    } else if (arg == L"--wait" && hasValue) {
      waitMs = static_cast<DWORD>(_wtoi(argv[++i]));
    } else if (arg == L"--expect" && hasValue) {
      expected.push_back(Utf8(argv[++i]));
    } else {
      commands.push_back(Utf8(argv[i]));
    }
  }

  // Both names are registered before the window exists, so ClientProc can recognise an attach as
  // soon as one arrives. Windows gives the same number to each program that registers the same
  // name.
  g_attachMessage = RegisterWindowMessageW(L"SkypeControlAPIAttach");
  UINT discover = RegisterWindowMessageW(L"SkypeControlAPIDiscover");
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ClientProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ParlinoSkypeSimClient";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) {
    return 1;
  }
  // The time limit keeps a stuck window from blocking the broadcast. The attach may already arrive
  // during this call, and the Pump below then returns immediately.
  SendMessageTimeoutW(HWND_BROADCAST, discover, reinterpret_cast<WPARAM>(window), 0,
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  Pump(timeoutMs, [] { return g_attachStatus >= 0; });
  if (g_skype == nullptr) {
    if (g_attachStatus < 0) {
      PrintLine("no attach message");
    }
    DestroyWindow(window);
    return 1;
  }
  for (const std::string& command : commands) {
    PrintLine("-> " + command);
    SendText(g_skype, window, 0, command);
    // Gives replies that are sent after the call returned 50 ms to be printed before the next
    // command goes out.
    Pump(50, [] { return false; });
  }
  Pump(waitMs, [] { return false; });
  DestroyWindow(window);

  int missing = 0;
  // A text must match in full. Order and repeats do not matter: one received text satisfies two
  // equal --expect options.
  for (const std::string& text : expected) {
    bool seen = false;
    for (const std::string& received : g_received) {
      seen = seen || received == text;
    }
    if (!seen) {
      PrintLine("missing: " + text);
      ++missing;
    }
  }
  return missing == 0 ? 0 : 1;
}
