#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text tests the reply rules are written with. All comparisons are exact and case-sensitive.
namespace parlino::reply_text {

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}

// The position of the first occurrence of marker, or npos. Candidates are found by the first
// character of marker that is not a blank (memchr), so that markers like " STATUS " do not stop
// at every blank of the text.
inline std::size_t FirstOccurrence(std::string_view text, std::string_view marker) {
  const std::size_t n = marker.size();
  if (n == 0)
    return 0;
  std::size_t key = marker.find_first_not_of(' ');
  if (key == std::string_view::npos)
    key = 0;
  for (std::size_t at = text.find(marker[key], key); at != std::string_view::npos;
       at = text.find(marker[key], at + 1)) {
    const std::size_t start = at - key;
    if (start + n > text.size())
      return std::string_view::npos;
    if (text.compare(start, n, marker) == 0)
      return start;
  }
  return std::string_view::npos;
}

// The first occurrence of marker lies after the first character.
inline bool Contains(std::string_view text, std::string_view marker) {
  const std::size_t at = FirstOccurrence(text, marker);
  return at != std::string_view::npos && at > 0;
}

// The text from `from` up to the first blank after it; empty when no blank follows.
inline std::string_view WordAt(std::string_view text, std::size_t from) {
  if (from > text.size())
    return {};
  const std::size_t blank = text.find(' ', from);
  if (blank == std::string_view::npos)
    return {};
  return text.substr(from, blank - from);
}

// The word after prefix (the text must start with it).
inline std::string_view WordAfter(std::string_view text, std::string_view prefix) {
  return WordAt(text, prefix.size());
}

// Everything after the first `length` characters (taken by length, not searched).
inline std::string_view RestAfter(std::string_view text, std::size_t length) {
  return length >= text.size() ? std::string_view() : text.substr(length);
}

// Leading and trailing blanks, tabs and line breaks removed. UTF-8 trail bytes are never white
// space, so a multibyte character is never cut.
std::string_view Trimmed(std::string_view text);

// The trimmed value, or the placeholder for a value that is not set.
std::string TrimmedOrNotSet(std::string_view text);

// Splits a "," separated list the way strtok does (no empty pieces from adjacent or outer
// commas) and trims every piece.
std::vector<std::string> SplitList(std::string_view list);

// A decimal integer as atoi reads one (leading blanks, a sign, digits; 0 when there are none),
// saturated at the limits of int.
int LeadingInt(std::string_view text);

// A text made only of decimal digits (at least one), as a number; nullopt for anything else or a
// number beyond int.
std::optional<int> PlainNumber(std::string_view text);

}  // namespace parlino::reply_text
