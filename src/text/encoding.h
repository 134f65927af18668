#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text conversions between UTF-8 (the program's inside), UTF-16 (the Win32 wide functions) and
// code page 932 (files and the speech library). The code page 932 tables are Windows' own, so
// the results are the same on every platform.
namespace parlino::text {

// Decodes UTF-8; every byte that does not begin a valid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Encodes UTF-16; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Valid UTF-8 with every invalid byte replaced by U+FFFD; valid input is returned unchanged.
std::string SanitizeUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// Encodes UTF-8 in code page 932. Characters with a visual twin in code page 932 are replaced by
// it first (WAVE DASH by FULLWIDTH TILDE, MINUS SIGN by FULLWIDTH HYPHEN-MINUS, ...); what still
// has no code becomes one "?" per character.
std::string Utf8ToCp932(std::string_view utf8);
std::string Utf16ToCp932(std::u16string_view utf16);

// Decodes code page 932 as Windows does; a byte sequence without a character becomes U+30FB.
std::u16string Cp932ToUtf16(std::string_view cp932);
std::string Cp932ToUtf8(std::string_view cp932);

// The length in code page 932 bytes of UTF-8 text (what Utf8ToCp932 would produce).
std::size_t Cp932ByteCount(std::string_view utf8);

// How many characters of UTF-8 text have no code in code page 932, not even a twin (each
// becomes "?" in Utf8ToCp932); invalid bytes count as such characters.
std::size_t Cp932UnmappableCount(std::string_view utf8);

// The longest start of UTF-8 text that takes at most maxUnits UTF-16 units (what a control
// limited to maxUnits characters holds), never ending inside a character: a character outside
// the Basic Multilingual Plane counts two units and is left out whole when only one is left.
// An invalid byte counts as one character of one unit.
std::string_view Utf8PrefixWithinUtf16Units(std::string_view utf8, std::size_t maxUnits);

// The twin in code page 932 of a character that has none of its own, or the character itself.
char32_t NormaliseForCp932(char32_t codePoint);

}  // namespace parlino::text
