// window-timing.exe: real windows timed with QueryPerformanceCounter: the chat window (template
// 171, real list boxes) opened on a chat of 5,000 entries and messages appended to it, and the
// call history opened on a file of a million lines. Run under Wine (tests/e2e/wine-run) or on
// Windows; prints the figures, asserts nothing.
#include "platform/win32/windows_api.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <string>

#include "app/app_settings.h"
#include "calls/call_history_log.h"
#include "calls/history_dlg.h"
#include "calls/history_writer.h"
#include "chat/chat_dlg.h"
#include "platform/platform.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_dialog_host.h"
#include "platform/win32/win32_skype_transport.h"
#include "platform/win32/win32_speech_library.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/win32_thread_services.h"
#include "skype/skype_link.h"

namespace {

constexpr int kEntries = 5000;
constexpr int kAppends = 200;
constexpr int kHistoryLines = 1000000;
constexpr int kToday = 1797296707;
const std::string kChat = "#hanako.sato/$taro.yamada;5f1c2a9e";

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now;
}

void Feed(parlino::CChatDlg& dlg, const std::string& chat, int count, bool open) {
  for (int i = 0; i < count; ++i)
    dlg.ChatMessageArrived({chat, i % 2 ? "hanako.sato" : "taro.yamada", kToday + i,
                            "メッセージ番号 " + std::to_string(i) + " です。"},
                           open);
}

// Opens the window on a chat of `entries` entries, then appends kAppends messages; prints both.
void Measure(parlino::Platform& platform, parlino::SkypeLink& link, int entries) {
  parlino::AppSettings settings;
  parlino::Announcer announcer(platform.speech, platform.system);
  parlino::CChatDlg dlg(platform, link, settings, announcer);
  Feed(dlg, kChat, entries, false);
  const LARGE_INTEGER beforeOpen = Now();
  if (!platform.dialogs.CreateModeless(dlg, 0, true)) {
    std::printf("the chat window could not be created (error %lu)\n", ::GetLastError());
    return;
  }
  const LARGE_INTEGER opened = Now();
  Feed(dlg, kChat, kAppends, true);
  const LARGE_INTEGER appended = Now();
  std::printf("chat window with %d entries: opened in %.1f ms; %.3f ms per appended message\n",
              entries, Milliseconds(beforeOpen, opened), Milliseconds(opened, appended) / kAppends);
  if (parlino::DialogSurface* surface = platform.dialogs.SurfaceOf(dlg))
    surface->Close(2);
}

// The call history with the times its initialisation began and ended.
class TimedHistoryDlg : public parlino::CHistoryDlg {
 public:
  using CHistoryDlg::CHistoryDlg;
  bool OnInit(parlino::DialogSurface& surface) override {
    initBegan = Now();
    const bool focusSet = CHistoryDlg::OnInit(surface);
    initEnded = Now();
    return focusSet;
  }
  LARGE_INTEGER initBegan{};
  LARGE_INTEGER initEnded{};
};

// Opens the incoming call history on a file of `lines` lines (written beside the program and
// removed afterwards); prints the time to the window on the screen with its rows.
void MeasureHistory(parlino::Platform& platform, parlino::SkypeLink& link, int lines) {
  const std::string path = parlino::HistoryFilePath(platform.system, true);
  std::string bytes;
  for (int i = 0; i < lines; ++i)
    bytes += "2009/01/31 08:05:09,user" + std::to_string(i) + "\r\n";
  if (!platform.system.WriteFileAtomic(path, bytes)) {
    std::printf("the history file could not be written\n");
    return;
  }
  parlino::AppSettings settings;
  parlino::HistoryWriter writer(platform.system);
  TimedHistoryDlg dlg(platform, link, settings, writer);
  dlg.SetDirection(0);
  const LARGE_INTEGER beforeOpen = Now();
  const bool created = platform.dialogs.CreateModeless(dlg, 0, true);
  const LARGE_INTEGER opened = Now();
  if (created) {
    std::printf(
        "call history of %d lines: opened in %.1f ms (window %.1f, filling %.1f, showing %.1f)\n",
        lines, Milliseconds(beforeOpen, opened), Milliseconds(beforeOpen, dlg.initBegan),
        Milliseconds(dlg.initBegan, dlg.initEnded), Milliseconds(dlg.initEnded, opened));
    if (parlino::DialogSurface* surface = platform.dialogs.SurfaceOf(dlg))
      surface->Close(2);
  } else {
    std::printf("the call history could not be created (error %lu)\n", ::GetLastError());
  }
  platform.system.DeleteFile(path);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&controls);
  parlino::win32::UniqueModule richEdit(::LoadLibraryW(L"riched20.dll"));
  if (!richEdit)
    std::printf("riched20.dll could not be loaded (error %lu)\n", ::GetLastError());

  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  parlino::win32::Win32SkypeTransport transport;
  parlino::win32::Win32DialogHost dialogs(instance);
  parlino::win32::Win32SpeechLibrary speech;  // not loaded: speaking does nothing
  parlino::win32::Win32SystemServices system(instance);
  parlino::win32::Win32ThreadServices threads(instance);
  parlino::Platform platform{transport, dialogs, speech, system, threads};
  parlino::SkypeLink link(
      transport, system, [](std::string_view, std::string_view, unsigned) {}, 0, 0);
  link.currentUserHandle = "taro.yamada";
  Measure(platform, link, 1);
  Measure(platform, link, kEntries);
  MeasureHistory(platform, link, 100);
  MeasureHistory(platform, link, kHistoryLines);
  std::fflush(stdout);
  if (SUCCEEDED(com))
    ::CoUninitialize();
  return 0;
}
