/*
 * Loads a system library by flag where Windows supports that, and by full path otherwise.
 */
#include "platform/win32/system_library.h"

#include <string>

namespace parlino::win32 {

UniqueModule LoadSystemLibrary(const wchar_t* fileName) {
  HMODULE module = ::LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Other errors, such as a missing file, do not lead to a second attempt.
  if (module == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER) {
    // A system without the LOAD_LIBRARY_SEARCH_* flags: name the system folder ourselves.
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH) {
      std::wstring path(folder, length);
      path += L'\\';
      path += fileName;
      // The full path is required by this flag, which also searches the library's folder for its
      // dependencies.
      module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
  }
  return UniqueModule(module);
}

}  // namespace parlino::win32
