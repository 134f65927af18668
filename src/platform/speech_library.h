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

  // Whether the library and both exports are found where the calls look for them (it is loaded
  // and freed again, nothing is called): false means every call is a silent no-op.
  virtual bool IsFound() = 0;
};

// Windows' own speech (SAPI) behind the same two calls. Unlike the companion's library it keeps
// its voice from Open until it is destroyed.
class WindowsSpeech : public SpeechLibrary {
 public:
  // Makes the voice ready (a Japanese one where installed); false when Windows has none.
  virtual bool Open() = 0;
};

// Where the program's speech goes: the companion's library (the default) or Windows' own speech.
class SpeechRoute {
 public:
  virtual ~SpeechRoute() = default;
  // True: from now on speech goes through Windows' own speech; false when it cannot be used
  // here, and nothing changes. False: back to the companion's library.
  virtual bool UseWindowsSpeech(bool on) = 0;
  virtual bool UsesWindowsSpeech() const = 0;
};

}  // namespace parlino
