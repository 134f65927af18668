#pragma once

#include "platform/speech_library.h"

namespace parlino::testing {

// Where speech goes, as the main window chose it. windowsSpeechAvailable false stands for a
// system without a voice of its own.
class FakeSpeechRoute : public SpeechRoute {
 public:
  bool UseWindowsSpeech(bool on) override {
    ++choices;
    if (on && !windowsSpeechAvailable)
      return false;
    windows = on;
    return true;
  }
  bool UsesWindowsSpeech() const override { return windows; }

  bool windowsSpeechAvailable = true;
  bool windows = false;
  int choices = 0;
};

}  // namespace parlino::testing
