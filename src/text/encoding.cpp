/*
 * Converts text by reading one code point at a time and appending it in the target encoding, so a
 * conversion is a reader paired with a writer. The two NextCodePoint overloads advance pos past
 * what they read and turn bad input into U+FFFD instead of failing. Code page 932 goes through
 * lookup arrays that Maps builds on first use; its decoder works on the bytes directly, and
 * Cp932ToUtf8 passes through UTF-16. Cp932ByteCount and Cp932UnmappableCount repeat the rules of
 * AppendCp932 without building the text, so they must change together with it.
 */
#include "text/encoding.h"

#include <array>
#include <cstdint>
#include <memory>

namespace parlino::text {
namespace {

struct Cp932Pair {
  std::uint16_t from;
  std::uint16_t to;
};

#include "text/cp932_tables.inc"

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kCp932Default = 0x30FB;  // what Windows yields for bytes without a character

// Full lookup arrays built once from the generated tables: O(1) per character.
struct Cp932Maps {
  std::array<std::uint16_t, 0x10000> encode{};         // UTF-16 unit -> code (0: none)
  std::array<std::uint16_t, 0x10000> decodeDouble{};   // lead << 8 | trail -> unit (0: none)
  std::array<std::uint16_t, 0x100> decodeSingle{};     // byte -> unit (0: not a single byte)
  std::array<bool, 0x100> isLead{};
};

// The arrays take about 257 KB and live on the heap. make_unique zeroes them, which gives codes
// missing from the tables the value 0 for "none". The local static is built once even when several
// threads call at the same time.
const Cp932Maps& Maps() {
  static const std::unique_ptr<Cp932Maps> maps = [] {
    auto m = std::make_unique<Cp932Maps>();
    for (const auto& p : kCp932Encode) m->encode[p.from] = p.to;
    for (const auto& p : kCp932Decode) m->decodeDouble[p.from] = p.to;
    // Windows treats the whole ranges as lead bytes, also where a row has no characters.
    for (int b = 0x81; b <= 0xFC; ++b) m->isLead[b] = b <= 0x9F || b >= 0xE0;
    for (const auto& p : kCp932DecodeSingle) m->decodeSingle[p.from] = p.to;
    return m;
  }();
  return *maps;
}

// Reads one code point from UTF-8 at pos; invalid input consumes one byte and yields U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and above would pass U+10FFFF, so they
  // count as invalid, like a stray continuation byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // A sequence cut off by the end gives up just its first byte; the rest is read again, so E3 81
  // at the end yields two U+FFFD.
  if (pos + length > s.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    // E3 81 82 goes 0x3, 0xC1, 0x3042.
    cp = (cp << 6) | (b & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800. The other tests catch
  // F4 90 80 80 (0x110000) and encoded surrogates.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // U+1F600 becomes 0xF600 here, then the pair D83D DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// Reads one code point from UTF-16; an unpaired surrogate yields U+FFFD.
char32_t NextCodePoint(std::u16string_view s, std::size_t& pos) {
  const char16_t u = s[pos++];
  if (u >= 0xD800 && u <= 0xDBFF && pos < s.size() && s[pos] >= 0xDC00 && s[pos] <= 0xDFFF) {
    return 0x10000 + ((char32_t{u} - 0xD800) << 10) + (s[pos++] - 0xDC00);
  }
  if (u >= 0xD800 && u <= 0xDFFF) return kReplacement;
  return u;
}

void AppendCp932(std::string& out, char32_t cp) {
  cp = NormaliseForCp932(cp);
  // The range test comes before the lookup because the array ends at 0xFFFF. NUL is kept apart,
  // since 0 in the array means "no code" and would turn it into "?".
  const std::uint16_t code = cp != 0 && cp < 0x10000 ? Maps().encode[cp] : 0;
  if (cp == 0) {
    out += '\0';
  } else if (code == 0) {
    out += '?';
  } else if (code < 0x100) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
}

}  // namespace

// AppendCp932 and both counters call this before they look up a code, so a case added here changes
// output and counts alike. Decoding does not undo it.
char32_t NormaliseForCp932(char32_t cp) {
  switch (cp) {
    case 0x301C: return 0xFF5E;  // WAVE DASH -> FULLWIDTH TILDE
    case 0x2212: return 0xFF0D;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case 0x2014: return 0x2015;  // EM DASH -> HORIZONTAL BAR
    case 0x2016: return 0x2225;  // DOUBLE VERTICAL LINE -> PARALLEL TO
    case 0x00A2: return 0xFFE0;  // CENT SIGN -> FULLWIDTH CENT SIGN
    case 0x00A3: return 0xFFE1;  // POUND SIGN -> FULLWIDTH POUND SIGN
    case 0x00AC: return 0xFFE2;  // NOT SIGN -> FULLWIDTH NOT SIGN
    default: return cp;
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) AppendUtf16(out, NextCodePoint(utf8, pos));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // One unit needs at most three bytes; a surrogate pair needs four for its two units.
  out.reserve(utf16.size() * 3);
  for (std::size_t pos = 0; pos < utf16.size();) AppendUtf8(out, NextCodePoint(utf16, pos));
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t before = pos;
    if (NextCodePoint(bytes, pos) == kReplacement) {
      // A real U+FFFD in the input is three valid bytes; an invalid byte advances by one.
      if (pos - before != 3) return false;
    }
  }
  return true;
}

std::string SanitizeUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  // An invalid byte grows from one byte to three, so the extra 8 makes room for four of them
  // before the string may have to reallocate.
  out.reserve(bytes.size() + 8);
  for (std::size_t pos = 0; pos < bytes.size();) AppendUtf8(out, NextCodePoint(bytes, pos));
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) AppendCp932(out, NextCodePoint(utf8, pos));
  return out;
}

std::string Utf16ToCp932(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  for (std::size_t pos = 0; pos < utf16.size();) AppendCp932(out, NextCodePoint(utf16, pos));
  return out;
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
  const Cp932Maps& maps = Maps();
  std::u16string out;
  out.reserve(cp932.size());
  for (std::size_t pos = 0; pos < cp932.size();) {
    const auto b0 = static_cast<unsigned char>(cp932[pos]);
    if (b0 == 0) {
      out += u'\0';
      ++pos;
    } else if (maps.isLead[b0]) {
      if (pos + 1 >= cp932.size()) {
        out += kCp932Default;
        ++pos;
        continue;
      }
      const auto b1 = static_cast<unsigned char>(cp932[pos + 1]);
      const std::uint16_t unit = maps.decodeDouble[(b0 << 8) | b1];
      // The trail byte is consumed even when the pair has no character, so two bytes give one
      // U+30FB.
      out += unit != 0 ? static_cast<char16_t>(unit) : kCp932Default;
      pos += 2;
    } else {
      const std::uint16_t unit = maps.decodeSingle[b0];
      out += unit != 0 ? static_cast<char16_t>(unit) : kCp932Default;
      ++pos;
    }
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) { return Utf16ToUtf8(Cp932ToUtf16(cp932)); }

std::size_t Cp932ByteCount(std::string_view utf8) {
  const Cp932Maps& maps = Maps();
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = NormaliseForCp932(NextCodePoint(utf8, pos));
    // A character without a code counts 1 for its "?", and so does NUL.
    count += cp < 0x10000 && maps.encode[cp] >= 0x100 ? 2 : 1;
  }
  return count;
}

std::size_t Cp932UnmappableCount(std::string_view utf8) {
  const Cp932Maps& maps = Maps();
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = NormaliseForCp932(NextCodePoint(utf8, pos));
    if (cp != 0 && (cp >= 0x10000 || maps.encode[cp] == 0)) ++count;
  }
  return count;
}

// The result points into the bytes of utf8 and is valid no longer than they are.
std::string_view Utf8PrefixWithinUtf16Units(std::string_view utf8, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t next = pos;
    const std::size_t needed = NextCodePoint(utf8, next) >= 0x10000 ? 2 : 1;
    // With maxUnits 2, "a" followed by U+1F600 stops here at 1 + 2 = 3, and "a" is returned.
    if (units + needed > maxUnits)
      break;
    units += needed;
    pos = next;
  }
  return utf8.substr(0, pos);
}

}  // namespace parlino::text
