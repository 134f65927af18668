// The contact list window opening with many contacts, against the real list view, for running
// under Wine (Google Benchmark is not built for Windows here): each run creates the window from
// its template, fills it (full names shown) and shows it, then closes it again. Measured with
// every presence known (the normal fill) and with none known (every contact shown as being
// checked, the poll started). Prints the median and the fastest run of each.
//   contact_list_open_wine.exe [contacts] [runs]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "contacts/contact_list_dlg.h"
#include "shuffled_names.h"
#include "skype/skype_link.h"
#include "speech/announcer.h"
#include "win32/window_timing.h"

namespace {

// Lets the window take what is queued for it (its first paint among them).
void Pump() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int contacts = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  parlino::bench::Win32BenchPlatform win32;
  parlino::Platform& platform = win32.platform;
  parlino::DialogHost& dialogs = platform.dialogs;

  // Detached: the poll's requests go nowhere.
  parlino::SkypeLink link(
      platform.transport, platform.system, [](auto, auto, auto) {}, 0, 0);
  parlino::AppSettings settings;
  settings.ViewMode = 1;
  parlino::bench::AddShuffledContacts(link, contacts);

  parlino::Announcer announcer(platform.speech, platform.system);
  parlino::CContactListDlg window(platform, settings, link, announcer);
  for (int known : {1, 0}) {
    std::vector<double> opens;
    std::vector<double> closes;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
      link.friendStatusesKnown = known;
      const double start = parlino::bench::NowMs();
      if (!dialogs.CreateModeless(window, 0, true)) {
        std::fprintf(stderr, "the contact list's window could not be created\n");
        return 1;
      }
      parlino::DialogSurface* surface = dialogs.SurfaceOf(window);
      ::UpdateWindow(reinterpret_cast<HWND>(surface->Handle()));
      Pump();
      opens.push_back(parlino::bench::NowMs() - start);
      rows = surface->ListRowCount(1003);
      const double closing = parlino::bench::NowMs();
      surface->Close(2);
      Pump();
      closes.push_back(parlino::bench::NowMs() - closing);
    }
    std::printf("%d contacts, %d rows, presence %s\n", contacts, rows,
                known != 0 ? "known" : "not yet known");
    parlino::bench::Report("  open: create, fill, show, first paint", opens);
    parlino::bench::Report("  close", closes);
  }
  return 0;
}
