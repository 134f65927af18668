#pragma once

#include <functional>
#include <memory>

namespace parlino {

// A thread started through ThreadServices. Destroying it without Join leaves the thread running
// detached; owners join it first.
class WorkerThread {
 public:
  virtual ~WorkerThread() = default;

  // Ends the thread's message loops, message boxes included, as a quit message does.
  virtual void AskToQuit() = 0;
  // Waits until the thread has ended. Calls the thread makes to the user-interface thread
  // meanwhile are carried out, so that a thread waiting on one cannot deadlock the join.
  virtual void Join() = 0;
};

// The incoming call list's worker thread and the way back from it. (The only other threads are
// the speech thread, SpeechThread, which touches nothing but the companion's library, and the
// call history's writer, HistoryWriter, which touches nothing but the history files.)
class ThreadServices {
 public:
  virtual ~ThreadServices() = default;

  // Starts body on a new thread with a message queue of its own.
  virtual std::unique_ptr<WorkerThread> Start(std::function<void()> body) = 0;

  // Runs call on the user-interface thread and returns when it has run (a synchronous message
  // to that thread); called on the user-interface thread, runs it at once. Whatever the call
  // touches is then only ever touched by the user-interface thread.
  virtual void RunOnUiThread(const std::function<void()>& call) = 0;

  // Whether the program's own plain threads (the call history's writer) may run beside the
  // user-interface thread. False where the services behind the platform serve one thread only
  // (the unit tests' fakes): their work is then done on the thread that waits for it.
  virtual bool BackgroundThreadsAllowed() const { return true; }
};

}  // namespace parlino
