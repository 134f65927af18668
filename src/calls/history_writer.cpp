#include "calls/history_writer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "calls/call_history_log.h"

namespace parlino {

// Everything the thread touches. The thread holds it too, so a thread left behind by the writer's
// end (its write never came back) still finds its queue alive.
struct HistoryWriter::Shared {
  struct Line {
    bool incoming = false;
    std::string partner;  // UTF-8
    SystemServices::LocalTime time;
  };

  explicit Shared(SystemServices& services) : system(services) {}

  void Write(const Line& line) {
    try {
      (void)AppendHistoryLine(system, line.incoming, line.partner, line.time);
    } catch (...) {
      // One line lost (no memory for the file's text): the next one is written as usual.
    }
  }

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return closing || !lines.empty(); });
      if (lines.empty())
        break;  // closing, and everything was written
      const Line line = std::move(lines.front());
      lines.pop_front();
      lock.unlock();
      Write(line);
      lock.lock();
      ++written;
      changed.notify_all();
    }
    ended = true;
    changed.notify_all();
  }

  // Writes the queued lines on the calling thread, when there is no thread of the writer's own.
  void WriteQueued() {
    for (;;) {
      Line line;
      {
        std::lock_guard lock(mutex);
        if (lines.empty())
          return;
        line = std::move(lines.front());
        lines.pop_front();
      }
      Write(line);
      std::lock_guard lock(mutex);
      ++written;
    }
  }

  SystemServices& system;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Line> lines;
  std::uint64_t queued = 0;   // lines queued since the start
  std::uint64_t written = 0;  // of them, those written or found unwritable
  bool closing = false;
  bool ended = false;
};

HistoryWriter::HistoryWriter(SystemServices& system, Running running,
                             std::chrono::milliseconds closingWait)
    : shared_(std::make_shared<Shared>(system)), running_(running), closingWait_(closingWait) {
  if (running_ != Running::kOnItsThread)
    return;
  try {
    thread_ = std::thread([shared = shared_] { shared->Run(); });
  } catch (const std::system_error&) {
    // No thread to be had: every line is written at once, as it is queued.
  }
}

HistoryWriter::~HistoryWriter() {
  if (!thread_.joinable()) {
    shared_->WriteQueued();
    return;
  }
  std::unique_lock lock(shared_->mutex);
  shared_->closing = true;
  shared_->changed.notify_all();
  if (shared_->changed.wait_for(lock, closingWait_, [this] { return shared_->ended; })) {
    lock.unlock();
    thread_.join();
    return;
  }
  // The disk hangs: the lines still waiting are given up, and the thread is left to end by
  // itself once its write returns.
  shared_->lines.clear();
  thread_.detach();
}

void HistoryWriter::Append(bool incoming, std::string_view partner) {
  // The time is taken here: the line tells when the call began, not when the disk got to it.
  const SystemServices::LocalTime time = shared_->system.Now();
  try {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->lines.push_back({incoming, std::string(partner), time});
      ++shared_->queued;
    }
    shared_->changed.notify_all();
  } catch (...) {
    return;  // no memory for the line: it is lost alone
  }
  if (running_ == Running::kOnItsThread && !thread_.joinable())
    shared_->WriteQueued();
}

void HistoryWriter::WaitUntilWritten() {
  if (!thread_.joinable()) {
    shared_->WriteQueued();
    return;
  }
  std::unique_lock lock(shared_->mutex);
  const std::uint64_t target = shared_->queued;
  shared_->changed.wait(lock, [&] { return shared_->written >= target; });
}

}  // namespace parlino
