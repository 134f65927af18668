/*
 * Picks the Help menu's two addresses: an unset one becomes the built-in address, a set one must
 * pass the https check, which splits it into scheme, host and rest.
 */
#include "mainwindow/web_address.h"

#include <optional>

#include "app/app_settings.h"
#include "mainwindow/product_info.h"

namespace parlino {

namespace {

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// Bytes of 0x80 and above fail either way: as a signed char they are negative, as an unsigned one
// they are not below 0x7F.
bool IsPathCharacter(char c) {
  return c > ' ' && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '`';
}

std::string CheckedAddress(const std::optional<std::string>& value, const char* builtIn) {
  if (!value || value->empty())
    return builtIn;
  return IsHttpsAddress(*value) ? *value : std::string();
}

}  // namespace

bool IsHttpsAddress(std::string_view text) {
  constexpr std::string_view kScheme = "https://";
  if (!text.starts_with(kScheme))
    return false;
  text.remove_prefix(kScheme.size());
  std::size_t hostLength = 0;
  while (hostLength < text.size() && IsHostCharacter(text[hostLength]))
    ++hostLength;
  const std::string_view host = text.substr(0, hostLength);
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != host.npos)
    return false;
  const std::string_view rest = text.substr(hostLength);
  if (!rest.empty() && rest.front() != '/' && rest.front() != ':')
    return false;
  for (char c : rest) {
    if (!IsPathCharacter(c))
      return false;
  }
  return true;
}

WebPages ReadWebPages(SystemServices& system, const std::string& path) {
  return {
      CheckedAddress(ReadUserSetting(system, path, kHomePageAddressKey), product::kHomePageAddress),
      CheckedAddress(ReadUserSetting(system, path, kFeedbackAddressKey),
                     product::kFeedbackAddress)};
}

}  // namespace parlino
