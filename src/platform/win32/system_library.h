#pragma once

#include "platform/win32/windows_api.h"

#include "platform/win32/unique_handle.h"

namespace parlino::win32 {

// Loads a library of the system (a file name such as L"riched20.dll") from the system folder
// only, never from the current directory; empty when it does not load.
UniqueModule LoadSystemLibrary(const wchar_t* fileName);

// An export of a loaded library as the function type the caller knows it to have; nullptr when
// the library has no such export.
template <typename Function>
Function LibraryExport(HMODULE module, const char* name) {
  // Through void*: the exports' real types are known here, not to GetProcAddress.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace parlino::win32
