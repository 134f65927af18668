#include "contacts/contact_names.h"

#include <algorithm>
#include <functional>

#include "skype/skype_link.h"
#include "skype/skype_vocabulary.h"
#include "text/encoding.h"

namespace parlino {

std::string ContactDisplayName(const SkypeLink& link, const std::string& name,
                               int useDisplayNames) {
  if (useDisplayNames != 1)
    return name;
  if (name == kEchoTestName)
    return std::string(kEchoTestDisplayName);
  const auto contact = link.friends.find(name);
  if (contact != link.friends.end() && !contact->second.fullName.empty())
    return contact->second.fullName;
  return name;
}

std::string ContactRowText(const SkypeLink& link, const std::string& name, int useDisplayNames) {
  std::string text = ContactDisplayName(link, name, useDisplayNames);
  if (text::Cp932ByteCount(text) > kMaxRowNameBytes)
    return name;
  return text;
}

std::string ContactPresenceLabel(std::string_view word) {
  if (word.empty())
    return {};
  std::string label = PresenceLabel(word);
  // Every word of the vocabulary has a label that differs from the word itself.
  if (label == word)
    return "不明";
  return label;
}

// std::string compares through char_traits<char>, which orders bytes as unsigned values.
void SortNames(std::vector<std::string>& names, int ascending) {
  if (ascending != 0) {
    std::sort(names.begin(), names.end());
  } else {
    std::sort(names.begin(), names.end(), std::greater<>());
  }
}

}  // namespace parlino
