#pragma once

#include <string_view>

#include "platform/speech_library.h"

namespace parlino {

// The speech library the program speaks through: the companion's library, or Windows' own
// speech once the user chose it ("WindowsSpeech" in "Parlino.ini"). Everything that speaks holds
// this one object, so a change of the choice reaches every window at once.
class SpeechRouter : public SpeechLibrary, public SpeechRoute {
 public:
  SpeechRouter(SpeechLibrary& companion, WindowsSpeech& windows)
      : companion_(companion), windows_(windows) {}

  bool OutputVoiceText(std::string_view cp932Text, int flags) override {
    return Current().OutputVoiceText(cp932Text, flags);
  }
  bool StopSound() override { return Current().StopSound(); }
  bool IsFound() override { return Current().IsFound(); }

  bool UseWindowsSpeech(bool on) override {
    if (on && !windows_.Open())
      return false;
    if (!on && useWindows_)
      windows_.StopSound();  // nothing of the old voice goes on talking over the companion
    useWindows_ = on;
    return true;
  }
  bool UsesWindowsSpeech() const override { return useWindows_; }

 private:
  SpeechLibrary& Current() { return useWindows_ ? windows_ : companion_; }

  SpeechLibrary& companion_;
  WindowsSpeech& windows_;
  bool useWindows_ = false;
};

}  // namespace parlino
