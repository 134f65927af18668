/*
 * Trims, splits and converts short pieces of reply text. Trimmed narrows a view without copying;
 * TrimmedOrNotSet and SplitList build on it and copy the result into strings. LeadingInt accepts a
 * number at the front and saturates, while PlainNumber refuses a text that is not digits
 * throughout.
 */
#include "skype/reply_text.h"

#include <climits>

#include "skype/skype_vocabulary.h"

namespace parlino::reply_text {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin]))
    ++begin;
  while (end > begin && IsSpace(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

std::string TrimmedOrNotSet(std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  return std::string(trimmed.empty() ? kNotSet : trimmed);
}

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> pieces;
  std::size_t pos = 0;
  while (pos < list.size()) {
    const std::size_t comma = list.find(',', pos);
    const std::size_t end = comma == std::string_view::npos ? list.size() : comma;
    // Adjacent commas are skipped before trimming, so a piece of blanks still comes out as an
    // empty string: "a,, ,b" gives "a", "" and "b".
    if (end > pos)
      pieces.emplace_back(Trimmed(list.substr(pos, end - pos)));
    pos = end + 1;
  }
  return pieces;
}

int LeadingInt(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos]))
    ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  long long value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    // Holding the value at 2147483648 stops long digit runs from overflowing, yet leaves room for
    // -2147483648.
    if (value > static_cast<long long>(INT_MAX) + 1)
      value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative)
    return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::optional<int> PlainNumber(std::string_view text) {
  // INT_MAX has ten digits, so longer texts are refused, even with leading zeros.
  if (text.empty() || text.size() > 10)
    return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > INT_MAX)
    return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace parlino::reply_text
