/*
 * Builds transcript lines, finds the files they belong in and appends them. A caller turns a CP932
 * text into one UTF-8 line with SpeakLine, gets a file from TranscriptPath or TimedTranscriptPath,
 * and passes both to AppendTranscriptLine, which holds a named mutex around a single open, write
 * and close. The functions share no state in memory: each call reads the environment again and
 * opens its own handles, so writers meet only at the mutex and the file.
 */
#include "transcript.h"

#include <vector>

#include "text/encoding.h"

namespace parlino::lumivox {
namespace {

// CreateMutexW reports failure as null and CreateFileW as INVALID_HANDLE_VALUE, so valid() rejects
// both and the destructor closes neither.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() {
    if (valid()) {
      CloseHandle(handle_);
    }
  }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::wstring EnvironmentValue(const wchar_t* name) {
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    return {};
  }
  std::wstring value(size, L'\0');
  DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  // The first call counts the terminating zero, the second does not: "abc" gives size 4, then
  // length 3. If the value grew in between, length is not below size and the result is empty, as
  // if unset.
  value.resize(length < size ? length : 0);
  return value;
}

std::wstring ModuleDirectory(HMODULE module) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return {};
    }
    // A path that was cut short fills the whole buffer, so only a smaller length proves it
    // complete; otherwise the buffer doubles and the call is repeated.
    if (length < buffer.size()) {
      std::wstring path(buffer.data(), length);
      auto slash = path.find_last_of(L"\\/");
      return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

// One open, one write, one close.
void AppendWhole(const std::wstring& path, std::string_view line) {
  OwnedHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    return;
  }
  std::string bytes(line);
  bytes += '\n';
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

std::string SpeakLine(std::string_view cp932Text) {
  std::string line = "SPEAK ";
  for (char c : text::Cp932ToUtf8(cp932Text)) {
    if (c == '\r') {
      line += "\\r";
    } else if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  return line;
}

std::wstring TimedTranscriptPath() {
  return EnvironmentValue(L"LUMIVOX_TIMED_TRANSCRIPT");
}

long long CounterMicroseconds() {
  LARGE_INTEGER frequency{}, now{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  // Whole seconds and the remainder are scaled apart, because now * 1000000 would overflow 64 bits
  // after about eleven days at 10 MHz. There, 25,000,000 ticks give 2 * 1000000 + 500000 =
  // 2500000.
  return frequency.QuadPart > 0
             ? now.QuadPart / frequency.QuadPart * 1000000 +
                   now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart
             : 0;
}

std::wstring TranscriptPath(HMODULE module) {
  std::wstring path = EnvironmentValue(L"LUMIVOX_TRANSCRIPT");
  if (!path.empty()) {
    return path;
  }
  return ModuleDirectory(module) + L"lumivox-transcript.txt";
}

void AppendTranscriptLine(const std::wstring& path, std::string_view line) {
  // Appending writers are serialised by a named mutex: Wine does not make an append through
  // FILE_APPEND_DATA atomic, and two writers at once could overwrite each other's line there
  // (seen in the tests). A writer that cannot get the mutex in time writes anyway.
  OwnedHandle writers(CreateMutexW(nullptr, FALSE, L"Local\\LumivoxStandinTranscript"));
  bool owned = false;
  if (writers.valid()) {
    DWORD waited = WaitForSingleObject(writers.get(), 2000);
    // An abandoned mutex, whose last owner ended without releasing it, still passes to this thread
    // and so must be released too.
    owned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  AppendWhole(path, line);
  if (owned) {
    ReleaseMutex(writers.get());
  }
}

}  // namespace parlino::lumivox
