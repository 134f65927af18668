#pragma once

#include <optional>
#include <string>
#include <vector>

namespace parlino::e2e {

// The bytes of a file (Windows path), or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::wstring& path);

// The lines of a text file without their line ends (LF or CR LF); empty when it cannot be read.
std::vector<std::string> ReadLines(const std::wstring& path);

// The speech stand-in's transcript: one "SPEAK <text>" or "STOP" per call, UTF-8.
std::vector<std::string> ReadTranscript(const std::wstring& path);
// How many times the speech transcript at path says text.
long TimesSpoken(const std::wstring& path, const std::string& text);
// Whether the simulator's log at path holds command.
bool SimLogHolds(const std::wstring& path, const std::string& command);

// The commands the simulator received, in order, without their timestamps.
std::vector<std::string> ReadSimLog(const std::wstring& path);

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

}  // namespace parlino::e2e
