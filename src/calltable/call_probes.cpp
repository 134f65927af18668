/*
 * Answers questions about the call and group tables by scanning or looking up their entries, and
 * changes neither table. The state tests at the bottom layer feed the searches, which stop at the
 * first match in table order. Searches that return a pointer hand out the table's own key, so it
 * must be copied before that entry can be erased.
 */
#include "calltable/call_probes.h"

#include <algorithm>

namespace parlino {

bool IsActiveState(int state) {
  return state == call_state::kInProgress || state == call_state::kRinging ||
         state == call_state::kConnecting || state == call_state::kIncoming;
}

std::string ActiveCallKey(const CallTable& table) {
  for (const auto& [key, entry] : table) {
    if (IsActiveState(entry.state))
      return key;
  }
  return kNoPartner;
}

// A held call is live but not active, so it passes here while ActiveCallKey skips it.
bool IsLiveCall(const CallTable& table, const std::string& key) {
  const auto it = table.find(key);
  if (it == table.end())
    return false;
  const int state = it->second.state;
  return IsActiveState(state) || state == call_state::kHeldByUs ||
         state == call_state::kHeldByPartner;
}

const std::string* ActiveCallOutsideGroup(const CallTable& table, const std::string& groupKey) {
  for (const auto& [key, entry] : table) {
    if (IsActiveState(entry.state) && entry.groupKey != groupKey)
      return &key;
  }
  return nullptr;
}

bool IsRingingEntry(const std::string& key, const CallEntry& entry) {
  return !key.empty() && key != kNoPartner && entry.callId != "0" &&
         entry.state == call_state::kIncoming;
}

const std::string* FirstRingingCall(const CallTable& table) {
  for (const auto& [key, entry] : table) {
    if (IsRingingEntry(key, entry))
      return &key;
  }
  return nullptr;
}

// Leaves out kIncoming, unlike IsActiveState; otherwise the ringing call being answered could
// itself be picked as the one to hold.
const std::string* CallToHoldForAnswer(const CallTable& table) {
  for (const auto& [key, entry] : table) {
    if (entry.state == call_state::kInProgress || entry.state == call_state::kRinging ||
        entry.state == call_state::kConnecting)
      return &key;
  }
  return nullptr;
}

std::vector<std::string> CallIdsToHold(const CallTable& table, const GroupTable& groups,
                                       const std::string& key) {
  std::vector<std::string> callIds;
  const auto entry = table.find(key);
  if (entry == table.end())
    return callIds;
  const auto group = groups.find(entry->second.groupKey);
  if (entry->second.isConference != 0 && group != groups.end() && group->second.holdTogether != 0) {
    // Unused member slots are empty and are skipped: "12", "", "15" gives "12", "15".
    for (const std::string& callId : group->second.memberCallIds) {
      if (!callId.empty())
        callIds.push_back(callId);
    }
  } else {
    callIds.push_back(entry->second.callId);
  }
  return callIds;
}

bool HasCallId(std::string_view callId) {
  return !callId.empty() && callId != "0";
}

std::vector<std::string> GroupCallIds(const CallTable& table, const std::string& groupKey) {
  std::vector<std::string> callIds;
  for (const auto& [key, entry] : table) {
    // Entries sharing a call id yield it once, and ended legs with id "0" drop out: "7", "0", "7",
    // "9" gives "7", "9".
    if (entry.groupKey == groupKey && HasCallId(entry.callId) &&
        std::find(callIds.begin(), callIds.end(), entry.callId) == callIds.end())
      callIds.push_back(entry.callId);
  }
  return callIds;
}

bool IsSingleSkypeName(std::string_view name) {
  if (name.empty() || name == kNoPartner)
    return false;
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xE3 would be -29 and fail the control-character
    // test below; as unsigned it is 227 and passes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == ',')
      return false;
  }
  return true;
}

}  // namespace parlino
