// The partner picker's fill against the real list view, for running under Wine (Google
// Benchmark is not built for Windows here): the picker's window is created from its template,
// then its list of 10,000 contacts (full names shown, hide offline on) is refilled again and
// again, and SortNames sorts the 10,000 names. Prints the median and the fastest run of each.
//   picker_fill_wine.exe [contacts] [runs]
#include "platform/win32/windows_api.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "calls/call_dlg.h"
#include "contacts/contact_names.h"
#include "platform/platform.h"
#include "platform/win32/win32_dialog_host.h"
#include "platform/win32/win32_skype_transport.h"
#include "platform/win32/win32_speech_library.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/win32_thread_services.h"
#include "shuffled_names.h"
#include "skype/skype_link.h"

namespace {

double NowMs() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Run>
void Measure(const char* what, int runs, Run&& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = NowMs();
    run();
    times.push_back(NowMs() - start);
  }
  std::sort(times.begin(), times.end());
  std::printf("%-40s median %8.2f ms   fastest %8.2f ms   (%d runs)\n", what,
              times[times.size() / 2], times.front(), runs);
}

}  // namespace

int main(int argc, char** argv) {
  const int contacts = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&controls);

  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  parlino::win32::Win32SkypeTransport transport;
  parlino::win32::Win32DialogHost dialogs(instance);
  parlino::win32::Win32SpeechLibrary speech;
  parlino::win32::Win32SystemServices system(instance);
  parlino::win32::Win32ThreadServices threads(instance);
  parlino::Platform platform{transport, dialogs, speech, system, threads};

  parlino::SkypeLink link(
      transport, system, [](auto, auto, auto) {}, 0, 0);
  parlino::AppSettings settings;
  settings.ViewMode = 1;
  settings.NoOffline = 1;
  const char* presence[] = {"ONLINE", "AWAY", "OFFLINE", "DND", "NA"};
  int i = 0;
  for (const std::string& name : parlino::bench::ShuffledNames(contacts)) {
    link.friendList.push_back(name);
    link.friends[name].fullName = "山田 太郎 " + name;
    link.friends[name].onlineStatus = presence[i++ % 5];
  }
  link.friendStatusesKnown = 1;

  parlino::CCallDlg picker(platform, settings, link);
  if (!dialogs.CreateModeless(picker, 0, false)) {
    std::fprintf(stderr, "the picker's window could not be created\n");
    return 1;
  }
  parlino::DialogSurface* surface = dialogs.SurfaceOf(picker);
  std::printf("%d contacts, %d rows shown\n", contacts, surface->ListRowCount(1003));
  Measure("picker fill (redraw off)", runs, [&] { picker.Refill(); });

  const std::vector<std::string> shuffled = parlino::bench::ShuffledNames(contacts);
  std::vector<std::string> names;
  Measure("SortNames", runs, [&] {
    names = shuffled;
    parlino::SortNames(names, 1);
  });
  surface->Close(2);
  return 0;
}
