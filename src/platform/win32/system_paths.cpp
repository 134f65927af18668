/*
 * Asks Windows for paths and environment variables and converts them to UTF-8, turning each
 * failure into an empty string.
 */
#include "platform/win32/system_paths.h"

#include "platform/win32/windows_api.h"

#include "platform/win32/wide_text.h"

namespace parlino::win32 {

std::string ExecutablePath() {
  // Long paths may exceed MAX_PATH: grow the buffer until the name fits.
  for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
    std::wstring buffer(size, L'\0');
    DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0)
      return {};
    // A cut name returns the full buffer size, so only a smaller length is complete. Sizes double
    // from 260 to 33280.
    if (length < size) {
      buffer.resize(length);
      return Narrow(buffer);
    }
  }
  return {};
}

std::string ExeFolder() {
  std::string path = ExecutablePath();
  size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos)
    return {};
  return path.substr(0, slash + 1);
}

std::string SystemFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH)
    return {};
  return Narrow(std::wstring_view(buffer, length));
}

std::string EnvironmentVariable(const wchar_t* name) {
  // This first call counts the terminator, the second does not: "abc" gives 4, then 3.
  DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0)
    return {};
  std::wstring buffer(size, L'\0');
  DWORD length = ::GetEnvironmentVariableW(name, buffer.data(), size);
  // A length of size or more means the variable grew between the two calls.
  if (length == 0 || length >= size)
    return {};
  buffer.resize(length);
  return Narrow(buffer);
}

}  // namespace parlino::win32
