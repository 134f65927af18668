#include "skype/call_status_word.h"

#include "skype/word_table.h"

namespace parlino {

CallStatusWord ReadCallStatusWord(std::string_view status) {
  static constexpr WordTable<CallStatusWord, 16> kWords{{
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
  return ReadWord(kWords, status, CallStatusWord::kOther);
}

}  // namespace parlino
