#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace parlino {

// The longest search text, in UTF-8 bytes, that "SEARCH USERS " still carries within the
// length of one command on the Skype wire.
inline constexpr std::size_t kMaxSearchTextBytes = 4095 - 13;

// The text the user typed as the search sends it: valid UTF-8 without control characters
// (C0, DEL, C1; a pasted line break included), without blanks (ASCII or ideographic) at either
// end, and cut to kMaxSearchTextBytes without splitting a character. Empty when nothing is left.
std::string CleanSearchText(std::string_view typed);

}  // namespace parlino
