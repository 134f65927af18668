#include "skype/call_type.h"

#include "skype/word_table.h"

namespace parlino {

CallType ReadCallType(std::string_view type) {
  static constexpr WordTable<CallType, 4> kWords{{
      {"INCOMING_P2P", CallType::kIncomingP2p},
      {"OUTGOING_P2P", CallType::kOutgoingP2p},
      {"INCOMING_PSTN", CallType::kIncomingPstn},
      {"OUTGOING_PSTN", CallType::kOutgoingPstn},
  }};
  return ReadWord(kWords, type, CallType::kOther);
}

}  // namespace parlino
