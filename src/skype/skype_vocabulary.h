#pragma once

#include <string>
#include <string_view>

#include "skype/call_status_word.h"

namespace parlino {

// Call status codes: CallRecord::status and the main window's call states.
namespace call_status {
enum Code : int {
  kFoundAtStart = -1,  // call found at start-up, status not learned yet
  kNone = 0,
  kInProgress = 1,
  kRouting = 2,
  kRingingOut = 3,  // ringing at the partner
  kHeldByUs = 4,
  kHeldByPartner = 5,
  kFinished = 6,
  kFailed = 7,
  kRefused = 8,
  kMissed = 9,
  kRingingIn = 10,  // ringing here
};

// Whether Skype has reported the call over (finished, failed, refused or missed).
constexpr bool IsEnded(int status) {
  return status >= kFinished && status <= kMissed;
}
}  // namespace call_status

// Purpose codes: stored with a GET CALL request, they choose the event its reply becomes.
// CallRecord::purpose also carries the two markers kHoldRequested and kRefusedMarker.
namespace purpose {
enum Code : int {
  kNone = 0,
  kHoldRequested = 1001,
  kRefusedMarker = 9001,
  kConfLegPartner = 1201,           // PARTNER_HANDLE -> 1213
  kIncomingPartner = 1202,          // PARTNER_HANDLE -> 1215
  kStartPartner = 1203,             // PARTNER_HANDLE -> 1103
  kConfLegDisplayName = 1301,       // PARTNER_DISPNAME -> 1214
  kIncomingDisplayName = 1302,      // PARTNER_DISPNAME -> 1216
  kStartDisplayName = 1303,         // PARTNER_DISPNAME -> 1104
  kStartType = 1401,                // TYPE -> 1105
  kIncomingType = 1402,             // TYPE -> 1226
  kConfCount1501 = 1501,            // CONF_PARTICIPANTS_COUNT -> 1224
  kIncomingConfCount = 1502,        // CONF_PARTICIPANTS_COUNT -> 1222
  kStartConfCount = 1503,           // CONF_PARTICIPANTS_COUNT -> 1106
  kConfRefreshParticipant = 1601,   // CONF_PARTICIPANT -> 1225
  kIncomingConfParticipant = 1602,  // CONF_PARTICIPANT -> 1223
  kStartConfParticipant = 1603,     // CONF_PARTICIPANT -> 1107
  kConfGrewParticipant = 1604,      // CONF_PARTICIPANT -> 1229
  kConfSameParticipant = 1605,      // CONF_PARTICIPANT -> 1230
  kStartVideoStatus = 1701,         // VIDEO_STATUS -> 1501
  kStartConfId = 1801,              // CONF_ID -> 1108
};
}  // namespace purpose

// SkypeLink::activeCallsMode of the periodic poll; any other mode is the query after attaching.
inline constexpr int kActiveCallsPollMode = 1001;

// Shown and stored in place of a profile value that is empty.
inline constexpr std::string_view kNotSet = "設定なし";

// The Japanese label of a Skype presence keyword; any other word is returned as it is.
std::string PresenceLabel(std::string_view word);

// The call status code of a status word read by ReadCallStatusWord (RINGING is 10, ONHOLD 4); 0
// for any other word, FINISHED included.
int CallStatusCode(CallStatusWord word);
// Whether a call status word is one Skype sends when a call is over, whether or not the program
// knew the call: FINISHED, CANCELLED, FAILED, REFUSED, MISSED, BUSY and the voicemail endings.
bool IsFinalStatusWord(std::string_view word);

}  // namespace parlino
