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

bool HasCallId(std::string_view callId) {
  return !callId.empty() && callId != "0";
}

std::vector<std::string> GroupCallIds(const CallTable& table, const std::string& groupKey) {
  std::vector<std::string> callIds;
  for (const auto& [key, entry] : table) {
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
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == ',')
      return false;
  }
  return true;
}

}  // namespace parlino
