#pragma once

#include <string_view>

namespace parlino {

// The words of "CALL <id> TYPE <word>" and the type word of a conference participant, read once:
// which side placed the call, and whether the other end is a Skype user or a telephone number.
enum class CallType {
  kNotReported,  // Skype has not told the type yet; no word reads as this
  kIncomingP2p,
  kOutgoingP2p,
  kIncomingPstn,
  kOutgoingPstn,
  kOther,  // UNKNOWN, and any word this program does not know
};

// The type of a TYPE value (its first word; the rest is ignored).
CallType ReadCallType(std::string_view type);

// Whether the call rang here.
constexpr bool IsIncoming(CallType type) {
  return type == CallType::kIncomingP2p || type == CallType::kIncomingPstn;
}

// Whether the call was placed from here.
constexpr bool IsOutgoing(CallType type) {
  return type == CallType::kOutgoingP2p || type == CallType::kOutgoingPstn;
}

}  // namespace parlino
