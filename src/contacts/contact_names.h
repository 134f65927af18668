#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace parlino {

class SkypeLink;

// Skype's test-call account and the name shown for it.
inline constexpr std::string_view kEchoTestName = "echo123";
inline constexpr std::string_view kEchoTestDisplayName = "Skype通話音声テスト";

// Rows show the Skype name instead of a shown name longer than this many code page 932 bytes.
inline constexpr std::size_t kMaxRowNameBytes = 50;

// The text that stands for a contact: its Skype name unless useDisplayNames is 1; then the fixed
// name of the test-call account, else the contact's full name when Skype reported one, else the
// Skype name.
std::string ContactDisplayName(const SkypeLink& link, const std::string& name, int useDisplayNames);

// ContactDisplayName, or the Skype name when that text is longer than kMaxRowNameBytes bytes in
// code page 932.
std::string ContactRowText(const SkypeLink& link, const std::string& name, int useDisplayNames);

// What a contact list's status column shows for a presence word: its label; nothing for an
// empty word; "不明" (unknown) for a word outside the vocabulary.
std::string ContactPresenceLabel(std::string_view word);

// The one sort of every sortable list: Skype names in plain byte order (unsigned bytes, a text
// that ends first is smaller), ascending when ascending is not 0, else descending.
void SortNames(std::vector<std::string>& names, int ascending);

}  // namespace parlino
