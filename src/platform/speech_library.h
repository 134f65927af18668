#pragma once

#include <string_view>

namespace parlino {

// The companion's extension library "LumivoxExt.dll". Every call loads the library, calls one
// export and frees the library again; nothing is kept between calls.
class SpeechLibrary {
 public:
  virtual ~SpeechLibrary() = default;

  // Calls LV_OutputVoiceText(cp932Text, flags). False when the library or export is missing.
  virtual bool OutputVoiceText(std::string_view cp932Text, int flags) = 0;

  // Calls LV_StopSound(). False when the library or export is missing.
  virtual bool StopSound() = 0;
};

}  // namespace parlino
