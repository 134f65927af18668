#include "app/profile_text.h"

#include <vector>

namespace parlino::profile {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  }
  return true;
}

enum class LineKind { kBlank, kComment, kSection, kEntry };

// One line of the file: where it lies in the text and what it says.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;    // end of the content, before CR LF or LF
  std::size_t next = 0;   // start of the following line
  bool hasBreak = false;  // false for a last line without a line feed
  LineKind kind = LineKind::kBlank;
  std::string_view name;                  // section or key name, trimmed
  std::optional<std::string_view> value;  // trimmed, for an entry with '='
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  // A byte order mark is not part of the first line's content.
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    pos = 3;
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    const std::size_t newline = text.find('\n', pos);
    line.hasBreak = newline != std::string_view::npos;
    line.next = line.hasBreak ? newline + 1 : text.size();
    line.end = line.hasBreak ? newline : text.size();
    if (line.hasBreak && line.end > line.begin && text[line.end - 1] == '\r')
      --line.end;
    const std::string_view content = Trim(text.substr(line.begin, line.end - line.begin));
    if (content.empty()) {
      line.kind = LineKind::kBlank;
    } else if (content.front() == ';') {
      line.kind = LineKind::kComment;
    } else if (content.front() == '[') {
      const std::size_t close = content.rfind(']');
      if (close == std::string_view::npos) {
        line.kind = LineKind::kComment;  // not a section header: ignored like a comment
      } else {
        line.kind = LineKind::kSection;
        line.name = Trim(content.substr(1, close - 1));
      }
    } else {
      line.kind = LineKind::kEntry;
      const std::size_t equals = content.find('=');
      line.name = Trim(content.substr(0, equals));
      if (equals != std::string_view::npos)
        line.value = Trim(content.substr(equals + 1));
    }
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

// Index of the first header of section, or lines.size().
std::size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::kSection && EqualsIgnoringCase(lines[i].name, section))
      return i;
  }
  return lines.size();
}

// One past the last line of the section whose header is at index header.
std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
  std::size_t i = header + 1;
  while (i < lines.size() && lines[i].kind != LineKind::kSection)
    ++i;
  return i;
}

std::size_t FindKey(const std::vector<Line>& lines, std::size_t from, std::size_t to,
                    std::string_view key) {
  for (std::size_t i = from; i < to; ++i) {
    if (lines[i].kind == LineKind::kEntry && EqualsIgnoringCase(lines[i].name, key))
      return i;
  }
  return to;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The integer conversion of the profile functions: blanks, a sign, an optional base prefix
// ("0x", "0o", "0b"), then digits until the first byte that is not one; 32-bit wrap-around.
std::int32_t ParseLeadingInteger(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ')
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    negative = s[i++] == '-';
  unsigned base = 10;
  if (i + 1 < s.size() && s[i] == '0') {
    const char prefix = LowerAscii(s[i + 1]);
    if (prefix == 'x')
      base = 16;
    if (prefix == 'o')
      base = 8;
    if (prefix == 'b')
      base = 2;
    if (base != 10)
      i += 2;
  }
  std::uint32_t result = 0;
  for (; i < s.size(); ++i) {
    const char c = LowerAscii(s[i]);
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      break;
    }
    if (digit >= base)
      break;
    result = result * base + digit;
  }
  if (negative)
    result = 0u - result;
  return static_cast<std::int32_t>(result);
}

}  // namespace

std::optional<std::string> ReadString(std::string_view text, std::string_view section,
                                      std::string_view key) {
  const auto lines = SplitLines(text);
  const std::size_t header = FindSection(lines, section);
  if (header == lines.size())
    return std::nullopt;
  const std::size_t end = SectionEnd(lines, header);
  const std::size_t at = FindKey(lines, header + 1, end, key);
  if (at == end || !lines[at].value)
    return std::nullopt;
  return std::string(StripQuotes(*lines[at].value));
}

std::int32_t ReadInt(std::string_view text, std::string_view section, std::string_view key,
                     std::int32_t defaultValue) {
  const auto value = ReadString(text, section, key);
  if (!value || value->empty())
    return defaultValue;
  return ParseLeadingInteger(*value);
}

std::string WriteString(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  std::string entry = std::string(key) + "=" + std::string(value) + "\r\n";
  const auto lines = SplitLines(text);
  const std::size_t header = FindSection(lines, section);
  std::string out;
  if (header == lines.size()) {
    out = text;
    if (!out.empty() && out.back() != '\n')
      out += "\r\n";
    out += "[" + std::string(section) + "]\r\n" + entry;
    return out;
  }
  const std::size_t end = SectionEnd(lines, header);
  const std::size_t at = FindKey(lines, header + 1, end, key);
  if (at != end) {
    const Line& line = lines[at];
    out.append(text.substr(0, line.begin));
    if (!line.hasBreak) {
      out += entry;  // the last line of the text had no line break
    } else {
      out += std::string(key) + "=" + std::string(value);
      out.append(text.substr(line.end));
    }
    return out;
  }
  // After the section's last non-blank line, so blank lines before the next section stay there.
  std::size_t last = header;
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines[i].kind != LineKind::kBlank)
      last = i;
  }
  const Line& after = lines[last];
  out.append(text.substr(0, after.next));
  if (!after.hasBreak)
    out += "\r\n";
  out += entry;
  out.append(text.substr(after.next));
  return out;
}

}  // namespace parlino::profile
