#pragma once

#include <string>

namespace parlino::lumivox {

// Speaks through the system's SAPI voice, when there is one. The host loads and frees this
// library around every call, so the voice cannot live in a handle owned by one call: the first
// call pins the library in the process and starts one worker thread that owns the voice in its
// own COM apartment until the process ends. Callers only queue texts; nothing here blocks or
// fails. LUMIVOX_SILENT=1 turns speaking off (the transcript is still written).
void SpeakAloud(std::wstring text);
void StopSpeakingAloud();

}  // namespace parlino::lumivox
