#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace parlino::testing {

// Between a test's thread and a worker thread it watches: a fake the worker calls blocks while
// the gate is shut, and the test waits for what the worker did, under the same mutex.
struct WorkerGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool gateOpen = true;

  void Shut() {
    std::lock_guard lock(mutex);
    gateOpen = false;
  }
  void Open() {
    {
      std::lock_guard lock(mutex);
      gateOpen = true;
    }
    changed.notify_all();
  }
  // False when the condition did not come about within a generous time: the test then fails
  // instead of hanging.
  template <typename Predicate>
  bool WaitFor(Predicate predicate) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), predicate);
  }
};

}  // namespace parlino::testing
