/*
 * Converts between UTF-8 and wide strings through UTF-16, copying unit by unit because wchar_t is
 * 16 bits on Windows, and builds Windows paths on top of that.
 */
#include "driver/wide_text.h"

#include "text/encoding.h"

namespace parlino::e2e {

std::wstring Wide(std::string_view utf8) {
  std::u16string utf16 = text::Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Utf8(std::wstring_view wide) {
  return text::Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

std::wstring WindowsPath(std::string_view path) {
  std::wstring result = Wide(path);
  for (wchar_t& c : result) {
    if (c == L'/') {
      c = L'\\';
    }
  }
  // Tests the original path, since the leading slash in result is a backslash by now.
  if (!path.empty() && path.front() == '/') {
    result.insert(0, L"Z:");
  }
  return result;
}

}  // namespace parlino::e2e
