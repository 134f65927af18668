#include "calltable/call_table.h"

#include <algorithm>

#include "skype/reply_text.h"

namespace parlino {

CallTable::iterator FindByCallId(CallTable& table, std::string_view callId) {
  return std::find_if(table.begin(), table.end(),
                      [&](const auto& item) { return item.second.callId == callId; });
}

bool HasGroupKey(const CallEntry& entry) {
  return !entry.groupKey.empty() && entry.groupKey != "0";
}

std::string NextGroupKey(std::string_view key) {
  // Widened before the addition, so that a key of 2147483647 gives "2147483648" instead of
  // overflowing an int.
  const long long next = static_cast<long long>(reply_text::LeadingInt(key)) + 1;
  return std::to_string(next);
}

ParticipantReply ParseParticipant(std::string_view value) {
  ParticipantReply reply;
  auto takeWord = [&value](std::string& into) {
    const std::size_t blank = value.find(' ');
    into = value.substr(0, blank);
    value = blank == std::string_view::npos ? std::string_view() : value.substr(blank + 1);
  };
  takeWord(reply.name);
  std::string type;
  takeWord(type);
  reply.callType = ReadCallType(type);
  takeWord(reply.status);
  reply.displayName = value;
  return reply;
}

int ParticipantState(std::string_view statusWord, bool ringingHere) {
  if (statusWord == "ROUTING")
    return call_state::kConnecting;
  if (statusWord == "ONHOLD")
    return call_state::kHeldByPartner;
  if (statusWord == "INPROGRESS")
    return call_state::kInProgress;
  if (statusWord == "FINISHED")
    return call_state::kFinished;
  if (statusWord == "SEEN")
    return call_state::kMissed;
  if (statusWord == "RINGING")
    return ringingHere ? call_state::kIncoming : call_state::kConnecting;
  return call_state::kMissed;
}

std::optional<int> ParticipantSlot(std::string_view index) {
  const std::optional<int> slot = reply_text::PlainNumber(index);
  if (!slot || *slot >= static_cast<int>(kCallSlots))
    return std::nullopt;
  return slot;
}

int ParticipantRequests(int count) {
  // A count of 25 gives 10, and a negative one gives 0.
  return std::clamp(count, 0, static_cast<int>(kCallSlots));
}

}  // namespace parlino
