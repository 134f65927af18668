#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text tests the reply rules are written with. All comparisons are exact and case-sensitive.
namespace parlino::reply_text {

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}

// A notice read by position: "<OBJECT> <id> <PROPERTY> <value>". The id and the property are
// the words after the object word; the value is everything after the property and one blank.
// Texts that other people write (full names, bodies, display names, topics) only ever stand in
// the value, which no rule searches, so nothing inside them can be taken for a keyword.
struct Notice {
  std::string_view id;
  std::string_view property;
  std::string_view value;
};

// The length of the object word (with its blank) that text starts with, 0 when it does not.
// A chat message is one object under both of Skype's spellings: "MESSAGE 5 ..." (the first
// protocol) and "CHATMESSAGE 5 ..." (what later clients send whatever was asked), so a rule
// written for either takes both; so are their lists, "MESSAGES ..." and "CHATMESSAGES ...".
inline std::size_t ObjectLength(std::string_view text, std::string_view object) {
  if (text.starts_with(object))
    return object.size();
  for (const auto& [one, other] :
       {std::pair<std::string_view, std::string_view>{"MESSAGE ", "CHATMESSAGE "},
        {"MESSAGES ", "CHATMESSAGES "}}) {
    if (object == one && text.starts_with(other))
      return other.size();
    if (object == other && text.starts_with(one))
      return one.size();
  }
  return 0;
}

// The notice of a text that starts with object (for example "CALL "), or nothing when no blank
// follows the id. The property ends at the next blank or at the end of the text.
inline std::optional<Notice> ReadNotice(std::string_view text, std::string_view object) {
  const std::size_t objectEnd = ObjectLength(text, object);
  if (objectEnd == 0)
    return std::nullopt;
  const std::size_t idEnd = text.find(' ', objectEnd);
  if (idEnd == std::string_view::npos)
    return std::nullopt;
  Notice notice;
  notice.id = text.substr(objectEnd, idEnd - objectEnd);
  const std::size_t propertyAt = idEnd + 1;
  const std::size_t propertyEnd = std::min(text.find(' ', propertyAt), text.size());
  notice.property = text.substr(propertyAt, propertyEnd - propertyAt);
  if (propertyEnd < text.size())
    notice.value = text.substr(propertyEnd + 1);
  return notice;
}

// The notice when its property is the given one.
inline std::optional<Notice> ReadNotice(std::string_view text, std::string_view object,
                                        std::string_view property) {
  std::optional<Notice> notice = ReadNotice(text, object);
  if (notice && notice->property != property)
    return std::nullopt;
  return notice;
}

// The first word of a value (up to a blank or the end): a status word such as "ROUTING".
inline std::string_view FirstWord(std::string_view value) {
  return value.substr(0, std::min(value.find(' '), value.size()));
}

// The text from `from` up to the first blank after it, or to the end of the text: the property
// word of a reply whose value is empty and sent without its blank ("PROFILE PHONE_HOME").
inline std::string_view WordUpToEnd(std::string_view text, std::size_t from) {
  if (from > text.size())
    return {};
  const std::size_t blank = std::min(text.find(' ', from), text.size());
  return text.substr(from, blank - from);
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
