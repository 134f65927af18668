#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace parlino::lumivox {

// The transcript line for a spoken text: "SPEAK " and the text in UTF-8. Line breaks inside the
// text are written as the two characters "\r" and "\n" so that every call stays one line.
std::string SpeakLine(std::string_view cp932Text);
inline constexpr std::string_view kStopLine = "STOP";

// The transcript file: LUMIVOX_TRANSCRIPT when set and not empty, else
// "lumivox-transcript.txt" beside the given module.
std::wstring TranscriptPath(HMODULE module);

// LUMIVOX_TIMED_TRANSCRIPT when set and not empty: a second transcript whose lines begin with
// the moment of the call, "<microseconds>\t", for measuring how soon a text reaches the library.
// Empty when not set.
std::wstring TimedTranscriptPath();

// Microseconds of the performance counter, which every process of the machine shares.
long long CounterMicroseconds();

// Appends line and a line feed to the file in one write, so that lines of several processes
// never interleave. A file that cannot be opened or written loses the line without notice.
void AppendTranscriptLine(const std::wstring& path, std::string_view line);

}  // namespace parlino::lumivox
