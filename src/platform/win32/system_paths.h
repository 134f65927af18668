#pragma once

#include <string>

namespace parlino::win32 {

// UTF-8 texts of a few system facts; empty when unavailable.
std::string ExecutablePath();  // full path of the running executable
std::string ExeFolder();       // its folder, ending with a backslash
std::string SystemFolder();    // GetSystemDirectoryW
std::string EnvironmentVariable(const wchar_t* name);

}  // namespace parlino::win32
