#pragma once

#include <string>
#include <string_view>

namespace parlino::announcement_text {

// The announcements of calls and of contacts' presence; name is what stands for the person.
inline std::string CallRinging(std::string_view name) {
  return std::string(name) + "さんから着信です";
}
inline std::string CallConnected(std::string_view name) {
  return std::string(name) + "さんと通話中です";
}
inline std::string CameOnline(std::string_view name) {
  return std::string(name) + "さんがオンラインになりました";
}
inline std::string WentOffline(std::string_view name) {
  return std::string(name) + "さんがオフラインになりました";
}

}  // namespace parlino::announcement_text
