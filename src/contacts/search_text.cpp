/*
 * Turns typed text into a search text that fits one command. The text is widened to whole code
 * points, so that filtering, trimming and the byte limit each work on full characters, and is then
 * encoded again as UTF-8.
 */
#include "contacts/search_text.h"

#include "text/encoding.h"

namespace parlino {

namespace {

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\u3000';
}

// The UTF-8 length of one code point (the input is valid UTF-8).
std::size_t Utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

}  // namespace

std::string CleanSearchText(std::string_view typed) {
  const std::u16string wide = text::Utf8ToUtf16(text::SanitizeUtf8(typed));
  std::u32string kept;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {  // a valid pair: Utf8ToUtf16 made it
      // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    }
    if (!IsControl(c))
      kept.push_back(c);
  }
  // Trimming follows the removal of control characters, so a blank before a trailing line break is
  // found too.
  std::size_t begin = 0;
  std::size_t end = kept.size();
  while (begin < end && IsBlank(kept[begin]))
    ++begin;
  while (end > begin && IsBlank(kept[end - 1]))
    --end;
  std::u16string out;
  std::size_t bytes = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = kept[i];
    bytes += Utf8Length(c);
    // Counted before the character is added: 1360 three-byte characters make 4080 bytes, and one
    // more would exceed 4082.
    if (bytes > kMaxSearchTextBytes)
      break;
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return text::Utf16ToUtf8(out);
}

}  // namespace parlino
