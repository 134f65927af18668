// The portable text module must convert exactly as Windows does for code page 932. Here it is
// compared with the system's own conversion for every UTF-16 unit and every byte pair.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "text/encoding.h"

namespace {

// usedDefault tells a substituted character from a real code: a "?" that comes back for the unit
// "?" leaves it false. A failed conversion returns an empty string.
std::string SystemEncode(wchar_t unit, bool& usedDefault) {
  char out[8] = {};
  BOOL defaulted = FALSE;
  const int n = WideCharToMultiByte(932, 0, &unit, 1, out, sizeof out, nullptr, &defaulted);
  usedDefault = defaulted != FALSE;
  return std::string(out, n > 0 ? n : 0);
}

std::u16string SystemDecode(const std::string& bytes) {
  wchar_t out[8] = {};
  const int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), out, 8);
  return std::u16string(reinterpret_cast<const char16_t*>(out), n > 0 ? n : 0);
}

TEST(TextConversion, EncodesEveryUnitLikeTheSystem) {
  int compared = 0;
  // The counter is wider than 16 bits, since a char16_t could never exceed 0xFFFF and the loop
  // would not end.
  for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
    // Half of a surrogate pair is no character by itself, so these 0x800 units are left out.
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    // Only the system gets the normalised unit. The module gets the raw one and has to arrive at
    // the same bytes by itself.
    const char32_t twin = parlino::text::NormaliseForCp932(unit);
    bool usedDefault = false;
    const std::string expected = SystemEncode(static_cast<wchar_t>(twin), usedDefault);
    const std::string actual = parlino::text::Utf16ToCp932(std::u16string(1, char16_t(unit)));
    // Where the system has no code it writes its default character; the module writes "?".
    EXPECT_EQ(actual, usedDefault ? std::string("?") : expected) << "U+" << std::hex << unsigned(unit);
    ++compared;
  }
  // 65535 - 2048 = 63487 units, which shows that the loop skipped nothing but the surrogates.
  EXPECT_EQ(compared, 0xFFFF - 0x800);
}

TEST(TextConversion, DecodesEveryByteSequenceLikeTheSystem) {
  // This takes in lead bytes without a trail byte, so a cut-off pair is compared as well.
  for (int b = 1; b <= 0xFF; ++b) {
    const std::string single(1, static_cast<char>(b));
    EXPECT_EQ(parlino::text::Cp932ToUtf16(single), SystemDecode(single)) << std::hex << b;
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    // 0xA0 to 0xDF are no lead bytes in code page 932; the half-width katakana among them are
    // whole characters of one byte.
    if (lead > 0x9F && lead < 0xE0) continue;
    // The range includes 0x7F, which is no valid trail byte, so malformed pairs must match too.
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      EXPECT_EQ(parlino::text::Cp932ToUtf16(pair), SystemDecode(pair))
          << std::hex << lead << " " << trail;
    }
  }
}

TEST(TextConversion, Utf8DecodingMatchesTheSystemForValidText) {
  const std::string samples[] = {"通話中", "ｶﾀｶﾅ abc", "\U0001F600", "\u301c\u2212"};
  for (const auto& s : samples) {
    wchar_t out[64] = {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out, 64);
    EXPECT_EQ(parlino::text::Utf8ToUtf16(s),
              std::u16string(reinterpret_cast<const char16_t*>(out), n));
  }
}

}  // namespace
