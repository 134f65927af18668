#pragma once

#include <string_view>

namespace parlino {

// The words of "CALL <id> STATUS <word>", read once. Every final word Skype may send ends the
// call like the nearest of the first ones: CANCELLED and the voicemail endings as FINISHED, a
// failed voicemail as FAILED; BUSY stays apart, as the user needs to hear why the call did not
// connect. LOCALHOLD and REMOTEHOLD (later protocols) say who held the call; ONHOLD does not.
enum class CallStatusWord {
  kRinging,
  kFailed,
  kRefused,
  kMissed,
  kFinished,
  kBusy,
  kInProgress,
  kOnHold,
  kLocalHold,
  kRemoteHold,
  kRouting,
  kUnplaced,  // a call created by a CALL and not placed yet
  kOther
};

// The word of a status value (its first word; the rest is ignored).
CallStatusWord ReadCallStatusWord(std::string_view status);

// Whether the word ends the call.
constexpr bool IsFinal(CallStatusWord word) {
  switch (word) {
    case CallStatusWord::kFailed:
    case CallStatusWord::kRefused:
    case CallStatusWord::kMissed:
    case CallStatusWord::kFinished:
    case CallStatusWord::kBusy:
      return true;
    default:
      return false;
  }
}

// Whether the word puts the call on hold, by either side.
constexpr bool IsHold(CallStatusWord word) {
  return word == CallStatusWord::kOnHold || word == CallStatusWord::kLocalHold ||
         word == CallStatusWord::kRemoteHold;
}

}  // namespace parlino
