/*
 * Converts between UTF-8 and wchar_t strings by way of char16_t, relying on both types having the
 * same size.
 */
#include "platform/win32/wide_text.h"

#include "text/encoding.h"

namespace parlino::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide Win32 functions take UTF-16");

std::wstring Wide(std::string_view utf8) {
  std::u16string utf16 = text::Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(std::wstring_view utf16) {
  // Views the caller's characters in place, without an intermediate copy.
  return text::Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size()));
}

}  // namespace parlino::win32
