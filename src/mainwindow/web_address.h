#pragma once

#include <string_view>

namespace parlino {

// Whether text is an https address that is safe to hand to the shell: "https://", a host of
// letters, digits, '-' and '.', and after it only printable ASCII without spaces, quotes or
// angle brackets. Anything else (another scheme, a file path, an argument) is refused.
bool IsHttpsAddress(std::string_view text);

}  // namespace parlino
