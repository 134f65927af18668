#pragma once

#include <string>
#include <string_view>

// What is said and shown of contact requests (another user asking to become a contact).
namespace parlino::contact_request_text {

inline std::string Arrived(std::string_view name) {
  return std::string(name) + "さんからコンタクト追加のリクエストがあります";
}
inline std::string Accepted(std::string_view name) {
  return std::string(name) + "さんのコンタクト追加のリクエストを承認しました";
}
inline std::string Declined(std::string_view name) {
  return std::string(name) + "さんのコンタクト追加のリクエストを拒否しました";
}
// reason: Skype's code and text.
inline std::string Refused(std::string_view name, std::string_view reason) {
  std::string text = std::string(name) + "さんのリクエストに答えられませんでした";
  if (reason.find_first_not_of(' ') != std::string_view::npos)
    text += "（" + std::string(reason) + "）";
  return text + "。リクエストは残っています。";
}
inline constexpr const char* kNoneWaiting = "待っているリクエストはありません";
inline constexpr const char* kNoneChosen = "答えるリクエストを選んでください";
inline constexpr const char* kNotAttached = "Skypeに接続していないため、リクエストに答えられません";

}  // namespace parlino::contact_request_text
