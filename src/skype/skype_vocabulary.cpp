#include "skype/skype_vocabulary.h"

#include <array>
#include <utility>

#include "skype/call_status_word.h"

namespace parlino {

std::string PresenceLabel(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kLabels{{
      {"OFFLINE", "オフライン"},
      {"ONLINE", "オンライン"},
      {"SKYPEME", "Skype Me"},
      {"AWAY", "一時退席中"},
      {"NA", "退席中"},
      {"DND", "取込中"},
      {"INVISIBLE", "ログイン状態を隠す"},
      {"UNKNOWN", "確認中"},
  }};
  for (const auto& [keyword, label] : kLabels) {
    if (word == keyword)
      return std::string(label);
  }
  return std::string(word);
}

int CallStatusCode(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, int>, 7> kCodes{{
      {"ROUTING", call_status::kRouting},
      {"RINGING", call_status::kRingingIn},
      {"INPROGRESS", call_status::kInProgress},
      {"ONHOLD", call_status::kHeldByUs},
      {"FAILED", call_status::kFailed},
      {"MISSED", call_status::kMissed},
      {"REFUSED", call_status::kRefused},
  }};
  for (const auto& [keyword, code] : kCodes) {
    if (word == keyword)
      return code;
  }
  return call_status::kNone;
}

bool IsFinalStatusWord(std::string_view word) {
  return IsFinal(ReadCallStatusWord(word));
}

}  // namespace parlino
