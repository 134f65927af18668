#pragma once

#include <string_view>

#include "platform/speech_library.h"

namespace parlino {

// Hands text (UTF-8) to the companion's speech library in code page 932, flags 0. An empty
// text is handed over too. Without the library or its export nothing happens.
void SpeakText(SpeechLibrary& library, std::string_view text);

// Stops what the companion is saying; a silent no-op without the library.
void StopSpeech(SpeechLibrary& library);

}  // namespace parlino
