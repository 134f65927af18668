/*
 * Keeps a sorted set of names and converts it to a code page 932 text file and back. Load and
 * Toggle both pass names through CanMark, so each line Save writes reads back as the same name.
 */
#include "contacts/marked_contacts.h"

#include <algorithm>

#include "text/encoding.h"

namespace parlino {

std::string MarkedContacts::FilePath(SystemServices& system) {
  return system.ExeDirectory() + kFileName;
}

bool MarkedContacts::CanMark(std::string_view name) {
  if (name.empty() || !text::IsValidUtf8(name))
    return false;
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  // A character that code page 932 lacks does not survive the round trip, so the result differs
  // from name and the name is turned down.
  return !control && text::Cp932ToUtf8(text::Utf8ToCp932(name)) == name;
}

void MarkedContacts::Load(SystemServices& system, const std::string& path) {
  names_.clear();
  const std::string text = text::Cp932ToUtf8(system.ReadFile(path).value_or(std::string()));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its line feed; it then runs to the end of the text.
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (CanMark(line))
      names_.insert(std::move(line));
    start = end + 1;
  }
}

bool MarkedContacts::Save(SystemServices& system, const std::string& path) const {
  std::string text;
  for (const std::string& name : names_)
    text += text::Utf8ToCp932(name) + "\r\n";
  return system.WriteFileAtomic(path, text);
}

bool MarkedContacts::Toggle(const std::string& name) {
  if (!CanMark(name))
    return false;
  if (names_.erase(name) == 0)
    names_.insert(name);
  return true;
}

}  // namespace parlino
