#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small text helpers shared by the simulator's command and scenario parsers.
namespace parlino::skypesim {

// The blank-separated words of one line (blank = space or tab), with access to the text that
// follows a word, so that free text at the end of a line keeps its inner spacing.
class Words {
 public:
  explicit Words(std::string_view line);

  std::size_t size() const { return spans_.size(); }
  std::string_view operator[](std::size_t i) const;
  // The line from the start of word i to its end (trailing blanks removed); empty past the end.
  std::string_view RestFrom(std::size_t i) const;
  // Everything after word i and the one blank that ends it, kept byte for byte.
  std::string_view After(std::size_t i) const;

 private:
  std::string_view line_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // begin, length
};

std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// True when lowerNeedle (already lower case) occurs in text, comparing ASCII letters without case.
bool ContainsNoCase(std::string_view text, std::string_view lowerNeedle);
std::string_view TrimBlanks(std::string_view text);

// A whole decimal number, optionally signed; nothing for anything else (also on overflow).
std::optional<std::int64_t> ParseInteger(std::string_view text);
// A time span: "3", "2.5", "3s", "2.5s" (seconds) or "1500ms"; never negative.
std::optional<std::int64_t> ParseDurationMs(std::string_view text);

// A Skype name as this simulator accepts it: 1 to 64 printable ASCII characters without blanks
// or commas ("live:bob", "echo123", "user.name_1").
bool IsValidHandle(std::string_view handle);

// Replaces what would break a one-line log entry: "\\" becomes "\\\\", CR "\\r", LF "\\n", other
// control characters "\\xHH"; invalid UTF-8 becomes U+FFFD.
std::string EscapeForLog(std::string_view text);

}  // namespace parlino::skypesim
