// The partner picker's fill against the real list view, for running under Wine (Google
// Benchmark is not built for Windows here): the picker's window is created from its template,
// then its list of 10,000 contacts (full names shown, hide offline on) is refilled again and
// again, and SortNames sorts the 10,000 names. Prints the median and the fastest run of each.
//   picker_fill_wine.exe [contacts] [runs]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "calls/call_dlg.h"
#include "contacts/contact_names.h"
#include "shuffled_names.h"
#include "skype/skype_link.h"
#include "win32/window_timing.h"

using parlino::bench::Measure;

int main(int argc, char** argv) {
  const int contacts = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  parlino::bench::Win32BenchPlatform win32;
  parlino::Platform& platform = win32.platform;
  parlino::DialogHost& dialogs = platform.dialogs;

  parlino::SkypeLink link(
      platform.transport, platform.system, [](auto, auto, auto) {}, 0, 0);
  parlino::AppSettings settings;
  settings.ViewMode = 1;
  settings.NoOffline = 1;
  parlino::bench::AddShuffledContacts(link, contacts);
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
