#include "calltable/call_probes.h"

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
