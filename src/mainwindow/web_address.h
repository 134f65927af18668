#pragma once

#include <string>
#include <string_view>

#include "platform/system_services.h"

namespace parlino {

// Whether text is an https address that is safe to hand to the shell: "https://", a host of
// letters, digits, '-' and '.', and after it only printable ASCII without spaces, quotes or
// angle brackets. Anything else (another scheme, a file path, an argument) is refused.
bool IsHttpsAddress(std::string_view text);

// The Help menu's two web pages. The publisher's addresses are built in; a user (or an
// administrator) may name others in "Parlino.ini", section "General", keys "homePageAddress"
// and "feedbackAddress". The program never writes these keys.
inline constexpr const char* kHomePageAddressKey = "homePageAddress";
inline constexpr const char* kFeedbackAddressKey = "feedbackAddress";

struct WebPages {
  std::string homePage;
  std::string feedback;
};

// The addresses as read from the settings file at path: a missing or empty key gives the
// built-in address; a value that is not an https address gives an empty text, which the Help
// menu refuses with its error box rather than quietly opening another page.
WebPages ReadWebPages(SystemServices& system, const std::string& path);

}  // namespace parlino
