#pragma once

#include <string>
#include <string_view>

namespace parlino::win32 {

// UTF-8 (the program's texts) <-> UTF-16 (the wide Win32 functions), through src/text.
std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace parlino::win32
