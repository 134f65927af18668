#pragma once

#include <array>
#include <map>
#include <string>

namespace parlino {

// The key of the call-table entry that stands for "no partner chosen".
inline constexpr const char* kNoPartner = "-";

// Call states of a partner, as shown and announced by the main window.
namespace call_state {
enum : int {
  kIdle = 0,
  kInProgress = 1,
  kConnecting = 2,
  kRinging = 3,
  kHeldByUs = 4,
  kHeldByPartner = 5,
  kFinished = 6,
  kFailed = 7,
  kBusy = 8,
  kMissed = 9,
  kIncoming = 10,
};
}  // namespace call_state

inline constexpr std::size_t kCallSlots = 10;

// What the main window knows about the call with one partner (keyed by Skype name).
struct CallEntry {
  std::string callId;    // "0" = none
  std::string groupKey;  // "0" = none; decimal, or "C" and a conference id
  int state = call_state::kIdle;
  int participantCount = 0;
  std::array<std::string, kCallSlots> participants;  // [0] the partner, [1..9] conference invitees
  std::string displayName;
  int elapsedSeconds = 0;
  int isConference = 0;
  int callType = 0;  // 1 INCOMING_P2P, 2 OUTGOING_P2P, 3 INCOMING_PSTN, 4 OUTGOING_PSTN
  int videoSending = 0;
};

// The legs of one call or conference, tied together.
struct CallGroup {
  int active = 0;  // the conference runs; its time is counted here
  std::string ownerKey;
  int memberCount = 0;
  std::array<std::string, kCallSlots> members;
  std::array<std::string, kCallSlots> memberCallIds;
  int elapsedSeconds = 0;
  int holdTogether = 0;
};

// Ordered by key in byte order; a lookup of an absent key adds a default entry.
using CallTable = std::map<std::string, CallEntry>;
using GroupTable = std::map<std::string, CallGroup>;

}  // namespace parlino
