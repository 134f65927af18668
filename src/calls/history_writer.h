#pragma once

#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/system_services.h"

namespace parlino {

// Writes the call history lines off the user-interface thread: a call beginning only queues its
// line (with the time it began), and a thread of the writer's own rewrites the file, in the order
// the lines were queued, so the user-interface thread never waits for the disk to flush. Whatever
// reads or rewrites a history file waits first until the queued lines are written.
//
// The writer's thread reaches the system only through its file functions and ExeDirectory, which
// keep no state between calls.
class HistoryWriter {
 public:
  enum class Running {
    kOnItsThread,  // the program: the lines are written by the writer's thread
    // Tests, whose fake system serves one thread only: the lines wait until WaitUntilWritten (or
    // the writer's end) writes them on the waiting thread.
    kWhenWaited,
  };
  // How long the writer's end waits for the queued lines to be written. A disk still busy by then
  // is left to the writer's thread, which ends when its write returns (or with the process);
  // lines still waiting are dropped, so the program's exit never hangs on a disk that does.
  static constexpr std::chrono::milliseconds kClosingWait{5000};

  explicit HistoryWriter(SystemServices& system, Running running = Running::kOnItsThread,
                         std::chrono::milliseconds closingWait = kClosingWait);
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // Queues a line for partner (UTF-8) in the incoming or outgoing history, with the local time
  // of now. A line that cannot be written is lost alone: nothing is reported.
  void Append(bool incoming, std::string_view partner);
  // Returns once every line queued before the call has been written (or found unwritable).
  void WaitUntilWritten();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  Running running_;
  std::chrono::milliseconds closingWait_;
  std::thread thread_;
};

}  // namespace parlino
