#pragma once

#include <string>
#include <string_view>

namespace parlino::e2e {

// The tests speak UTF-8; the Win32 calls take UTF-16.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// A path as Windows sees it: a Linux path "/a/b" becomes "Z:\a\b" (Wine maps Z: to the root);
// anything else is returned with its slashes turned into backslashes.
std::wstring WindowsPath(std::string_view path);

}  // namespace parlino::e2e
