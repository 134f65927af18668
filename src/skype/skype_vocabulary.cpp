/*
 * Turns words reported by Skype into a display label, a numeric call status code, or a yes/no
 * answer on whether a call is over. Nothing here keeps state; PresenceLabel compares raw text
 * itself, while the final-word test first has ReadCallStatusWord parse the text.
 */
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
    // The match is exact and case-sensitive: "AWAY" gets its label, "away" comes back unchanged.
    if (word == keyword)
      return std::string(label);
  }
  return std::string(word);
}

int CallStatusCode(CallStatusWord word) {
  // kRingingOut and kHeldByPartner never result here: ringing maps to the incoming code, hold to
  // our own.
  switch (word) {
    case CallStatusWord::kRouting:
      return call_status::kRouting;
    case CallStatusWord::kRinging:
      return call_status::kRingingIn;
    case CallStatusWord::kInProgress:
      return call_status::kInProgress;
    case CallStatusWord::kOnHold:
      return call_status::kHeldByUs;
    case CallStatusWord::kFailed:
      return call_status::kFailed;
    case CallStatusWord::kMissed:
      return call_status::kMissed;
    case CallStatusWord::kRefused:
      return call_status::kRefused;
    default:
      return call_status::kNone;
  }
}

bool IsFinalStatusWord(std::string_view word) {
  return IsFinal(ReadCallStatusWord(word));
}

}  // namespace parlino
