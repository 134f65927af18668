#pragma once

#include <string>
#include <vector>

#include "platform/speech_library.h"
#include "text/encoding.h"

namespace parlino::testing {

// Records what was spoken, as UTF-8, and "<stop>" for every stop.
class FakeSpeechLibrary : public SpeechLibrary {
 public:
  bool OutputVoiceText(std::string_view cp932Text, int flags) override {
    if (!present)
      return false;
    spoken.push_back(text::Cp932ToUtf8(cp932Text));
    lastFlags = flags;
    return true;
  }
  bool StopSound() override {
    if (!present)
      return false;
    spoken.push_back(kStop);
    return true;
  }

  bool IsFound() override { return present; }

  static constexpr const char* kStop = "<stop>";
  bool present = true;
  int lastFlags = -1;
  std::vector<std::string> spoken;
};

}  // namespace parlino::testing
