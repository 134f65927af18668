#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "skype/call_type.h"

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
  CallType callType = CallType::kNotReported;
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

// The first entry, in key order, whose leg has this call id; end() when there is none.
CallTable::iterator FindByCallId(CallTable& table, std::string_view callId);

// Whether the entry belongs to a group ("0" and the empty text name none).
bool HasGroupKey(const CallEntry& entry);

// The decimal text after key (read as atoi reads it), for nextGroupKey.
std::string NextGroupKey(std::string_view key);

// One "CONF_PARTICIPANT k" reply's value: Skype name, call type, status word and the display
// name (the rest of the text, blanks included). Missing parts are empty (a missing type kOther).
struct ParticipantReply {
  std::string name;
  CallType callType = CallType::kOther;
  std::string status;
  std::string displayName;
};
ParticipantReply ParseParticipant(std::string_view value);

// The call state of a conference participant's status word. RINGING is "connecting" for a
// conference found at start-up and "incoming" (ringingHere) for one that rings in.
int ParticipantState(std::string_view statusWord, bool ringingHere);

// A participant number that fits the ten slots (a plain decimal 0..9), or nullopt.
std::optional<int> ParticipantSlot(std::string_view index);

// How many participant replies one count asks for: the count, but never more than the slots.
int ParticipantRequests(int count);

}  // namespace parlino
