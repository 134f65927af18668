// What opening and closing the main window's secondary windows leaves behind, against the real
// windows, for running under Wine: each window is created from its template, shown and closed
// again, runs times over, and the process's working set is printed every tenth of the runs. A
// window whose figure climbs with its runs leaves something of each opening behind.
//   windows_opened_wine.exe [runs] [contacts]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "win32/window_timing.h"

// psapi.h needs the types of windows.h (through window_timing.h) first.
#include <psapi.h>

#include "app/app_settings.h"
#include "app/speech_settings.h"
#include "calls/history_writer.h"
#include "calltable/call_table.h"
#include "contacts/marked_contacts.h"
#include "mainwindow/secondary_dialogs.h"
#include "shuffled_names.h"
#include "skype/skype_link.h"
#include "speech/announcer.h"

namespace {

void Pump() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

unsigned long long WorkingSetKb() {
  PROCESS_MEMORY_COUNTERS memory{};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
  return memory.WorkingSetSize / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  const int contacts = argc > 2 ? std::atoi(argv[2]) : 2000;
  parlino::bench::Win32BenchPlatform win32;
  parlino::Platform& platform = win32.platform;
  parlino::DialogHost& dialogs = platform.dialogs;

  // Detached: what the windows ask of Skype goes nowhere.
  parlino::SkypeLink link(
      platform.transport, platform.system, [](auto, auto, auto) {}, 0, 0);
  parlino::bench::AddShuffledContacts(link, contacts);
  parlino::AppSettings settings;
  parlino::CallTable callTable;
  parlino::GroupTable groupTable;
  parlino::Announcer announcer(platform.speech, platform.system);
  parlino::SpeechSettings speechSettings;
  parlino::MarkedContacts marks;
  parlino::HistoryWriter historyWriter(platform.system);
  const parlino::SecondaryDialogFactory::Inputs in{platform,       link,       settings,
                                                   callTable,      groupTable, announcer,
                                                   speechSettings, marks,      historyWriter};
  parlino::SecondaryDialogFactory& factory = parlino::SecondaryDialogFactory::Default();

  const struct {
    const char* name;
    std::unique_ptr<parlino::Dialog> window;
  } windows[] = {
      {"debug window", factory.MakeDebug(in)},
      {"add contact", factory.MakeAddContact(in)},
      {"contact list", factory.MakeContactList(in)},
      {"own profile", factory.MakeProfile(in)},
      {"partner picker", factory.MakePartnerPicker(in)},
      {"call history", factory.MakeHistory(in)},
      {"conference participants", factory.MakeConference(in)},
      {"call status list", factory.MakeCallStatusList(in)},
      {"incoming calls", factory.MakeIncomingCalls(in)},
      {"conference status", factory.MakeConferenceStatus(in)},
      {"chat", factory.MakeChat(in)},
      {"speech settings", factory.MakeSpeechSettings(in)},
      {"speech history", factory.MakeSpeechHistory(in)},
  };
  for (const auto& [name, window] : windows) {
    std::string line = std::string(name) + ": working set kB";
    const auto addWorkingSet = [&line] {
      line += ' ';
      line += std::to_string(WorkingSetKb());
    };
    addWorkingSet();
    int opened = 0;
    for (int run = 1; run <= runs; ++run) {
      if (dialogs.CreateModeless(*window, 0, true)) {
        ++opened;
        if (parlino::DialogSurface* surface = dialogs.SurfaceOf(*window)) {
          ::UpdateWindow(reinterpret_cast<HWND>(surface->Handle()));
          Pump();
          surface->Close(2);
        }
      }
      Pump();
      if (run % std::max(1, runs / 10) == 0)
        addWorkingSet();
    }
    std::printf("%s (opened %d times)\n", line.c_str(), opened);
    std::fflush(stdout);
  }
  return 0;
}
