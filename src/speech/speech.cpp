#include "speech/speech.h"

#include "text/encoding.h"

namespace parlino {

void SpeakText(SpeechLibrary& library, std::string_view text) {
  // The result tells whether the library was there; a missing companion library is not an error.
  (void)library.OutputVoiceText(text::Utf8ToCp932(text), 0);
}

void StopSpeech(SpeechLibrary& library) {
  (void)library.StopSound();
}

}  // namespace parlino
