#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace parlino::soak {

// What the user-interface thread of another process is doing while it keeps a WM_NULL waiting:
// once the wait passes a threshold, the thread is suspended for a moment every sampling interval
// and one line is written: the time, the wait so far, the module+offset of its instruction
// pointer, then every word on its stack that points just after a call instruction of a module
// (the return addresses, with the odd stale one). The program's own frames are named with
// addr2line afterwards (tests/soak/run-soak does).
class BusyStacks {
 public:
  // Lines are stamped in seconds since zeroMs (of NowMs).
  BusyStacks(HANDLE process, std::FILE* out, DWORD afterMs, DWORD everyMs, double zeroMs);
  ~BusyStacks();
  BusyStacks(const BusyStacks&) = delete;
  BusyStacks& operator=(const BusyStacks&) = delete;

  // The probe thread brackets each WM_NULL to a window of threadId with these.
  void ProbeStarted(DWORD threadId, double startedMs);
  void ProbeEnded();

 private:
  void Watch();
  void WriteStack(DWORD threadId, double waitedMs);

  HANDLE process_;
  std::FILE* out_;
  DWORD afterMs_;
  DWORD everyMs_;
  double zeroMs_;
  std::atomic<DWORD> threadId_{0};
  std::atomic<double> startedMs_{0};
  std::atomic<bool> stopping_{false};
  std::thread watcher_;
};

// Milliseconds of the performance counter.
double NowMs();

}  // namespace parlino::soak
