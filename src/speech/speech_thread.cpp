#include "speech/speech_thread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace parlino {

// Everything the thread touches. The thread holds it too, so a thread left behind by closing
// (its library call never came back) still finds its library and its queue alive.
struct SpeechThread::Shared {
  struct Call {
    bool stop = false;
    std::string text;  // code page 932
    int flags = 0;
  };

  explicit Shared(std::unique_ptr<SpeechLibrary> speechLibrary)
      : library(std::move(speechLibrary)) {}

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return closing || !calls.empty(); });
      if (calls.empty())
        break;  // closing, and everything was handed over
      const Call call = std::move(calls.front());
      calls.pop_front();
      lock.unlock();
      try {
        if (call.stop)
          (void)library->StopSound();
        else
          (void)library->OutputVoiceText(call.text, call.flags);
      } catch (...) {
        // One announcement lost (no memory for its text): the thread goes on with the next.
      }
      lock.lock();
    }
    ended = true;
    changed.notify_all();
  }

  void Queue(Call call) {
    {
      std::lock_guard lock(mutex);
      if (call.stop) {
        // Texts not yet said would be cut off at once; an earlier stop is repeated by this one.
        calls.clear();
      } else if (std::count_if(calls.begin(), calls.end(), [](const Call& c) { return !c.stop; }) >=
                 static_cast<std::ptrdiff_t>(kMaxWaitingTexts)) {
        calls.erase(
            std::find_if(calls.begin(), calls.end(), [](const Call& c) { return !c.stop; }));
      }
      calls.push_back(std::move(call));
    }
    changed.notify_all();
  }

  std::unique_ptr<SpeechLibrary> library;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Call> calls;  // at most one stop, and only at the front
  bool closing = false;
  bool ended = false;
};

SpeechThread::SpeechThread(std::unique_ptr<SpeechLibrary> library,
                           std::chrono::milliseconds closingWait)
    : shared_(std::make_shared<Shared>(std::move(library))),
      closingWait_(closingWait),
      thread_([shared = shared_] { shared->Run(); }) {}

SpeechThread::~SpeechThread() {
  std::unique_lock lock(shared_->mutex);
  shared_->closing = true;
  shared_->changed.notify_all();
  if (shared_->changed.wait_for(lock, closingWait_, [this] { return shared_->ended; })) {
    lock.unlock();
    thread_.join();
    return;
  }
  // The library hangs: nothing more is handed to it, and its thread is left to end by itself.
  shared_->calls.clear();
  thread_.detach();
}

bool SpeechThread::OutputVoiceText(std::string_view cp932Text, int flags) {
  shared_->Queue({false, std::string(cp932Text), flags});
  return true;
}

bool SpeechThread::StopSound() {
  shared_->Queue({true, {}, 0});
  return true;
}

bool SpeechThread::IsFound() {
  return shared_->library->IsFound();
}

}  // namespace parlino
