/*
 * Splits lines into words, compares and folds text, and turns numbers, time spans and log text
 * into the form their callers need. Words keeps offsets into the caller's line and hands out views
 * of it, so that line must outlive both the object and the views. Letter case is folded for A to Z
 * alone, which leaves the bytes of UTF-8 sequences untouched. The parsers return nothing instead
 * of a partly read value.
 */
#include "skype-sim/core/text_util.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "text/encoding.h"

namespace parlino::skypesim {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// Records where words begin and how long they are, without copying text: "GET  USER bob" gives
// (0,3), (5,4) and (10,3).
Words::Words(std::string_view line) : line_(line) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) {
      ++i;
    }
    // Trailing blanks lead here; without the break they would add an empty word and make size()
    // one too large.
    if (i == line.size()) {
      break;
    }
    std::size_t begin = i;
    while (i < line.size() && !IsBlank(line[i])) {
      ++i;
    }
    spans_.emplace_back(begin, i - begin);
  }
}

// A missing word reads as an empty view, so callers may index before checking size(). A recorded
// word has at least one character, so empty means absent.
std::string_view Words::operator[](std::size_t i) const {
  if (i >= spans_.size()) {
    return {};
  }
  return line_.substr(spans_[i].first, spans_[i].second);
}

std::string_view Words::RestFrom(std::size_t i) const {
  if (i >= spans_.size()) {
    return {};
  }
  std::string_view rest = line_.substr(spans_[i].first);
  while (!rest.empty() && IsBlank(rest.back())) {
    rest.remove_suffix(1);
  }
  return rest;
}

std::string_view Words::After(std::size_t i) const {
  if (i >= spans_.size()) {
    return {};
  }
  std::size_t end = spans_[i].first + spans_[i].second;
  // Skipping one blank and no more keeps further blanks as part of the text: in "SET PROFILE
  // MOOD_TEXT  hi", After(2) is " hi". When the word ends the line, end equals the line's size and
  // substr returns an empty view.
  if (end < line_.size()) {
    ++end;  // the one blank that ends the word
  }
  return line_.substr(end);
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = UpperAscii(c);
  }
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = LowerAscii(c);
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view lowerNeedle) {
  if (lowerNeedle.empty()) {
    return true;
  }
  // This check must come before last is computed, as the unsigned subtraction would wrap for a
  // needle longer than the text.
  if (lowerNeedle.size() > text.size()) {
    return false;
  }
  const char first = lowerNeedle.front();
  // Both cases of the first letter are tested directly, so the inner loop starts at the second
  // character and runs just for likely positions.
  const char firstUpper = UpperAscii(first);
  const std::size_t last = text.size() - lowerNeedle.size();
  for (std::size_t start = 0; start <= last; ++start) {
    if (text[start] != first && text[start] != firstUpper) {
      continue;
    }
    std::size_t k = 1;
    while (k < lowerNeedle.size() && LowerAscii(text[start + k]) == lowerNeedle[k]) {
      ++k;
    }
    if (k == lowerNeedle.size()) {
      return true;
    }
  }
  return false;
}

// Also strips CR and LF, which IsBlank does not count as blanks.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r' || text.front() == '\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  std::string_view digits = text;
  // from_chars accepts a minus but no plus, so the plus is removed here. The test after it stops
  // "+-5" from being read as -5.
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '-') {
      return std::nullopt;
    }
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end must be reached too, otherwise "12x" would pass as 12.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> ParseDurationMs(std::string_view text) {
  std::int64_t scale = 1000;
  // "ms" has to be tested before "s": "1500ms" also ends in s, and cutting that alone would leave
  // "1500m", which fails the digit check.
  if (text.size() > 2 && text.substr(text.size() - 2) == "ms") {
    scale = 1;
    text.remove_suffix(2);
  } else if (text.size() > 1 && text.back() == 's') {
    text.remove_suffix(1);
  }
  std::size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view fraction =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  // Rejects an empty text and a lone "."; ".5" goes on and becomes 500.
  if (whole.empty() && fraction.empty()) {
    return std::nullopt;
  }
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      if (c < '0' || c > '9') {
        return std::nullopt;
      }
    }
  }
  if (dot != std::string_view::npos && (fraction.empty() || scale == 1)) {
    return std::nullopt;  // "3." and fractional milliseconds are not time spans
  }
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();  // about 24 days
  std::int64_t value = 0;
  for (char c : whole) {
    // Checking the limit after each digit keeps value small however long the input is, so neither
    // this step nor the scaling below can overflow.
    value = value * 10 + (c - '0');
    if (value > kLimit) {
      return std::nullopt;
    }
  }
  value *= scale;
  std::int64_t fractionScale = scale;
  // The weight of a digit falls 100, 10, 1, 0 for seconds, so "2.1234" becomes 2000 + 100 + 20 + 3
  // = 2123.
  for (char c : fraction) {
    fractionScale /= 10;
    value += (c - '0') * fractionScale;  // digits beyond milliseconds add nothing
  }
  return value;
}

bool IsValidHandle(std::string_view handle) {
  if (handle.empty() || handle.size() > 64) {
    return false;
  }
  for (char c : handle) {
    // Bytes of non-ASCII characters fail whether char is signed (negative, so below the blank) or
    // unsigned (above '~'). Commas are excluded because user lists separate handles with them.
    if (c <= ' ' || c > '~' || c == ',') {
      return false;
    }
  }
  return true;
}

std::string EscapeForLog(std::string_view text) {
  std::string clean = text::SanitizeUtf8(text);
  std::string out;
  out.reserve(clean.size());
  for (char c : clean) {
    // The unsigned copy matters: as a signed char, a UTF-8 byte above 0x7F would be negative and
    // be escaped as a control character.
    auto byte = static_cast<unsigned char>(c);
    // Doubling the backslash keeps a typed "\n" distinct from an escaped line feed in the log.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace parlino::skypesim
