#pragma once

// What the timings of real windows share: the program's own Win32 platform with the common
// controls registered, a millisecond clock, and the report of a series of runs.
#include "platform/win32/windows_api.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_dialog_host.h"
#include "platform/win32/win32_skype_transport.h"
#include "platform/win32/win32_speech_library.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/win32_thread_services.h"

namespace parlino::bench {

struct Win32BenchPlatform {
  Win32BenchPlatform() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);
  }

  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  win32::Win32SkypeTransport transport;
  win32::Win32DialogHost dialogs{instance};
  win32::Win32SpeechLibrary speech;
  win32::Win32SystemServices system{instance};
  win32::Win32ThreadServices threads{instance};
  Platform platform{transport, dialogs, speech, system, threads};
};

inline double NowMs() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Prints the median, the fastest and the slowest of the times (milliseconds).
inline void Report(const char* what, std::vector<double> times) {
  if (times.empty())
    return;
  std::sort(times.begin(), times.end());
  std::printf("%-40s median %8.2f ms   fastest %8.2f ms   slowest %8.2f ms   (%zu runs)\n", what,
              times[times.size() / 2], times.front(), times.back(), times.size());
}

// Times `runs` runs of run() and reports them.
template <typename Run>
void Measure(const char* what, int runs, Run&& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = NowMs();
    run();
    times.push_back(NowMs() - start);
  }
  Report(what, std::move(times));
}

}  // namespace parlino::bench
