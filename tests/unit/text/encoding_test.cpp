#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace parlino::text {
namespace {

struct Cp932Case {
  const char* name;
  std::string utf8;
  std::string cp932;
};

// Expected bytes come from Windows' code page 932 (the same table that tools/gen-cp932 dumps).
const Cp932Case kCp932Cases[] = {
    {"ascii", "abc 123", "abc 123"},
    {"hiragana", "こんにちは", "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd"},
    {"halfwidth katakana", "ｶﾀｶﾅ", "\xb6\xc0\xb6\xc5"},
    {"kanji", "通話中", "\x92\xca\x98\x62\x92\x86"},
    {"NEC special ① encodes to row 13", "①", "\x87\x40"},
    {"IBM extension 髙", "髙", "\xfb\xfc"},
    {"wave dash becomes fullwidth tilde", "\u301c", "\x81\x60"},
    {"fullwidth tilde", "\uff5e", "\x81\x60"},
    {"minus sign becomes fullwidth hyphen-minus", "\u2212", "\x81\x7c"},
    {"em dash becomes horizontal bar", "\u2014", "\x81\x5c"},
    {"double vertical line becomes parallel", "\u2016", "\x81\x61"},
    {"cent sign", "\u00a2", "\x81\x91"},
    {"pound sign", "\u00a3", "\x81\x92"},
    {"not sign", "\u00ac", "\x81\xca"},
    {"emoji is one question mark", "a\U0001F600b", "a?b"},
    {"hangul has no code", "\ud55c", "?"},
    {"invalid utf-8 byte becomes one question mark", "a\xff" "b", "a?b"},
    {"truncated sequence", "\xe3\x81", "??"},
    {"embedded zero kept", std::string("a\0b", 3), std::string("a\0b", 3)},
};

TEST(Cp932Encoding, EncodesLikeWindowsWithNormalisation) {
  for (const auto& c : kCp932Cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.name;
    EXPECT_EQ(Cp932ByteCount(c.utf8), c.cp932.size()) << c.name;
  }
}

TEST(Cp932Encoding, DecodesRoundTripForMappedText) {
  for (const std::string s : {"こんにちは世界", "ｶﾀｶﾅ abc", "①髙～－"}) {
    EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(s)), s);
  }
}

TEST(Cp932Encoding, DecodesBytesWithoutCharacterAsMiddleDot) {
  // A lead byte at the end and an undefined pair both yield U+30FB, as Windows does.
  EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\u30fb");
  EXPECT_EQ(Cp932ToUtf8("\x85\x40"), "\u30fb");
  // Single bytes 0x80, 0xA0 and 0xFD..0xFF are defined by Windows' table.
  EXPECT_EQ(Cp932ToUtf16("\x80\xa0\xfd\xff"), std::u16string(u"\u0080\uf8f0\uf8f1\uf8f3"));
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "plain"},
      {"\xff", "\ufffd"},
      {"a\xc3", "a\ufffd"},                    // truncated two-byte sequence
      {"\xc0\xaf", "\ufffd\ufffd"},           // overlong encoding
      {"\xed\xa0\x80", "\ufffd\ufffd\ufffd"},  // encoded surrogate
      {"\xf4\x90\x80\x80", "\ufffd\ufffd\ufffd\ufffd"},  // above U+10FFFF
      {"\ufffd", "\ufffd"},                    // a real replacement character stays one
      {"日本\x80語", "日本\ufffd語"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SanitizeUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << c.in;
  }
}

TEST(Utf16, RoundTripsAndReplacesLoneSurrogates) {
  const std::string text = "通話 \U0001F600 ok";
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  EXPECT_EQ(Utf8ToUtf16("\U0001F600").size(), 2u);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\ufffd");
}

// The start of a text that fits a control of so many characters, never half a character.
TEST(Utf16Units, PrefixStopsBeforeACharacterThatDoesNotFit) {
  struct Case {
    std::string text;
    std::size_t units;
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"佐藤花子", 3, "佐藤花"},
      {"a\U0001F600b", 2, "a"},  // the emoji needs two units: left out whole
      {"a\U0001F600b", 3, "a\U0001F600"},
      {"é日", 1, "é"},
      {"\xE6\x97", 1, "\xE6"},  // an invalid byte counts as one character of one unit
      {"日本", 0, ""},
      {"", 4, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8PrefixWithinUtf16Units(c.text, c.units), c.prefix) << c.text << " " << c.units;
}

}  // namespace
}  // namespace parlino::text
