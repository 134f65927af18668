#include "skype/call_status_word.h"

#include <array>
#include <utility>

#include "skype/reply_text.h"

namespace parlino {

CallStatusWord ReadCallStatusWord(std::string_view status) {
  static constexpr std::array<std::pair<std::string_view, CallStatusWord>, 16> kWords{{
      {"RINGING", CallStatusWord::kRinging},
      {"FAILED", CallStatusWord::kFailed},
      {"VM_FAILED", CallStatusWord::kFailed},
      {"REFUSED", CallStatusWord::kRefused},
      {"MISSED", CallStatusWord::kMissed},
      {"FINISHED", CallStatusWord::kFinished},
      {"CANCELLED", CallStatusWord::kFinished},
      {"VM_SENT", CallStatusWord::kFinished},
      {"VM_CANCELLED", CallStatusWord::kFinished},
      {"BUSY", CallStatusWord::kBusy},
      {"INPROGRESS", CallStatusWord::kInProgress},
      {"ONHOLD", CallStatusWord::kOnHold},
      {"LOCALHOLD", CallStatusWord::kLocalHold},
      {"REMOTEHOLD", CallStatusWord::kRemoteHold},
      {"ROUTING", CallStatusWord::kRouting},
      {"UNPLACED", CallStatusWord::kUnplaced},
  }};
  const std::string_view word = reply_text::FirstWord(status);
  for (const auto& [keyword, value] : kWords) {
    if (word == keyword)
      return value;
  }
  return CallStatusWord::kOther;
}

}  // namespace parlino
