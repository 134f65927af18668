#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/speech_library.h"

namespace parlino {

// Hands every call to a speech library of its own thread, so that a library that answers late
// (or never) does not hold up the user-interface thread. The calls reach the library in the
// order they were made, except that a stop makes the texts still waiting before it moot: they
// are dropped and the stop is kept. The results of the library are not waited for: both calls
// return true once the call is queued.
class SpeechThread : public SpeechLibrary {
 public:
  // Texts waiting for the library, at most; the oldest waiting text is dropped to make room (a
  // stop never is). A hundred texts already take minutes to say.
  static constexpr std::size_t kMaxWaitingTexts = 100;
  // How long closing waits for what is queued to be handed over. A library still not back by
  // then is left to its thread, which ends when the call returns (or with the process); what
  // still waits is dropped.
  static constexpr std::chrono::milliseconds kClosingWait{2000};

  explicit SpeechThread(std::unique_ptr<SpeechLibrary> library,
                        std::chrono::milliseconds closingWait = kClosingWait);
  ~SpeechThread() override;
  SpeechThread(const SpeechThread&) = delete;
  SpeechThread& operator=(const SpeechThread&) = delete;

  bool OutputVoiceText(std::string_view cp932Text, int flags) override;
  bool StopSound() override;
  // Asks the library at once, on the caller's thread: finding it calls nothing of it.
  bool IsFound() override;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::chrono::milliseconds closingWait_;
  std::thread thread_;
};

}  // namespace parlino
