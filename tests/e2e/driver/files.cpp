/*
 * Reads and writes whole files through the Win32 file calls and picks the programs' text logs
 * apart for the tests. Bytes become lines in ReadLines, on which the transcript and simulator log
 * readers build, and the two query functions search what those return. Nothing is cached, so each
 * call sees the file as it stands then.
 */
#include "driver/files.h"

#include <algorithm>

#include <windows.h>

namespace parlino::e2e {

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
  // Shared for writing too: the programs under test may be appending at this moment.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  // Success with 0 bytes marks the end of the file. A failed read also ends the loop and keeps the
  // bytes so far, so nullopt means only that opening failed.
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  CloseHandle(file);
  return bytes;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  auto bytes = ReadFileBytes(path);
  if (!bytes) {
    return lines;
  }
  size_t start = 0;
  // Blank lines are kept: "a\r\n\nb" gives "a" and "", and "b" waits for its line feed.
  while (start < bytes->size()) {
    size_t end = bytes->find('\n', start);
    if (end == std::string::npos) {
      break;  // a line still being written is not a line yet
    }
    std::string line = bytes->substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadTranscript(const std::wstring& path) {
  return ReadLines(path);
}

long TimesSpoken(const std::wstring& path, const std::string& text) {
  const std::vector<std::string> lines = ReadTranscript(path);
  // The whole line must match, so "SPEAK hello" does not count for "hell".
  return static_cast<long>(std::count(lines.begin(), lines.end(), "SPEAK " + text));
}

bool SimLogHolds(const std::wstring& path, const std::string& command) {
  const std::vector<std::string> lines = ReadSimLog(path);
  return std::find(lines.begin(), lines.end(), command) != lines.end();
}

std::vector<std::string> ReadSimLog(const std::wstring& path) {
  std::vector<std::string> commands;
  for (auto& line : ReadLines(path)) {
    size_t tab = line.find('\t');
    // Only the first tab cuts: "12\tA\tB" gives "A\tB".
    commands.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
  }
  return commands;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  // Replaces old content; share mode 0 makes this fail while another handle has the file open for
  // reading or writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(file);
  return ok;
}

}  // namespace parlino::e2e
