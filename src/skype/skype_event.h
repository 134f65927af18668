#pragma once

#include <array>
#include <string>

#include "skype/call_type.h"
#include "skype/video_state.h"

namespace parlino {

// One decoded Skype text. Fields that the rule that recognised the text does not fill stay empty.
struct SkypeEvent {
  int code = 0;         // a skype_event code; 0 = no rule recognised the text
  std::string subject;  // a Skype name: the user a notice is about, or the partner of a call
  std::string callId;   // a call id, a chat name or a chat message id
  std::string extra;    // never filled
  std::string value;    // the value or remainder the notice carries
  std::string index;    // the participant number of a CONF_PARTICIPANT reply
  // The word of value, read, for the events that carry one of these vocabularies.
  CallType callType = CallType::kNotReported;   // TYPE answers
  CallVideo video = CallVideo::kOther;          // VIDEO_STATUS answers and notices
  VideoStream videoSend = VideoStream::kOther;  // VIDEO_SEND_STATUS notices
};

// The event codes, by the short names used throughout the program.
namespace skype_event {
enum Code : int {
  kNone = 0,
  kPartnerHandleOther = 1,
  kBuddyAdded = 1001,
  kBuddyRemoved = 1002,
  kPong = 1004,
  kOwnProfileValue = 1005,
  kOwnProfileSet = 1006,
  kUserPropertyValue = 1007,
  kFriendOnlineStatus = 1009,
  kSkypeAlive = 1010,            // PONG answering a PING sent to learn whether Skype still answers
  kOwnProfileRefused = 1011,     // Skype refused GET PROFILE; value = the property
  kOwnProfileSetRefused = 1012,  // Skype refused SET PROFILE; value = the property
  kContactRequest = 1013,        // USER x RECEIVEDAUTHREQUEST: subject = x, value = its text
  kContactRequestAnswered = 1014,  // the answer to ISAUTHORIZED: subject, value TRUE or FALSE
  kContactRequestRefused = 1015,   // Skype refused SET USER x ISAUTHORIZED: subject = x
  kMuteState = 1016,    // MUTE ON|OFF: value ON or OFF, subject "answer" for the answer to SET MUTE
  kMuteRefused = 1017,  // Skype refused SET MUTE: value = its text
  kDtmfEchoed = 1018,   // SET CALL id DTMF key echoed: callId, value = the key
  kDtmfRefused = 1019,  // Skype refused a keypad tone: callId, subject = the key, value = text
  kActiveCallsAtStart = 1101,
  kStartCallPartner = 1103,
  kStartCallDisplayName = 1104,
  kStartCallType = 1105,
  kStartCallConfCount = 1106,
  kStartCallConfParticipant = 1107,
  kStartCallConfId = 1108,
  kCallFoundRunning = 1109,  // a call Skype reports that nobody asks about yet: callId
  kIncomingRinging = 1203,
  kCallFinished = 1204,
  kOutgoingRouting = 1205,
  kOutgoingRinging = 1206,
  kCallFailed = 1207,
  kCallMissed = 1208,
  kCallInProgress = 1210,
  kCallHeldByUs = 1211,
  kPartnerHandle1201 = 1213,
  kDisplayName1301 = 1214,
  kPartnerHandle1202 = 1215,
  kDisplayName1302 = 1216,
  kIncomingAnswered = 1217,
  kCallHeldByPartner = 1219,
  kIncomingMissed = 1221,
  kConfCount1502 = 1222,
  kConfParticipant1602 = 1223,
  kConfCount1501 = 1224,
  kConfParticipant1601 = 1225,
  kIncomingCallType = 1226,
  kCallRefused = 1227,
  kConfCountChanged = 1228,
  kConfParticipant1604 = 1229,
  kConfParticipant1605 = 1230,
  kIncomingConfRinging = 1231,
  kConfFirstLegRouting = 1250,
  kConfLegRouting = 1251,
  kConfLegRinging = 1252,
  kConfLegFailed = 1253,
  kConfLegMissed = 1254,
  kConfLegRefused = 1255,
  kConfLegInProgress = 1256,
  kConfLegFinished = 1257,
  kConferenceEnded = 1258,
  kCallRefusedBySkype = 1260,        // Skype refused the CALL of a call: subject = the callee
  kConferenceRefusedBySkype = 1261,  // ... of a conference: subject = the first invitee
  kCallBusy = 1262,                  // the callee is busy (BUSY)
  kConfLegBusy = 1263,               // a conference invitee is busy
  kFriendList = 1301,
  kSearchResults = 1302,
  kFriendFullName = 1303,
  kSearchFullName = 1304,
  kSearchCountry = 1305,
  kSearchCity = 1306,
  kSearchLanguage = 1307,
  kCurrentUserHandle = 1401,
  kUserStatus = 1402,
  kSkypeVersion = 1403,
  kVideoStatusAnswer = 1501,
  kVideoStatusChanged = 1502,
  kVideoSendStatus = 1503,
  kActiveCallsPoll = 1601,
  kChatDialog = 1701,
  kMessageSent = 1702,
  kMessageReceived = 1703,
  kMessageChatName = 1704,
  kMessageFrom = 1705,
  kMessageTimestamp = 1706,
  kMessageBody = 1707,
  kChatMessageRefused = 1710,       // callId: the chat, value: the text Skype did not take
  kChatMessageQueryRefused = 1711,  // callId: the message whose property Skype did not give
  kChatActivity = 1712,             // CHAT x ACTIVITY_TIMESTAMP: callId = the chat
  kMissedMessages = 1713,           // CHATMESSAGES a, b: value = the list
  kMissedMessagesRefused = 1714,    // Skype refused SEARCH MISSEDCHATMESSAGES
  kMessageType = 1715,              // callId, value = the TYPE word
  kMessageUsers = 1716,             // callId, value = the USERS (blank separated)
  kMessageEdited = 1717,            // callId, value = who edited it (EDITED_BY)
  kChatCreateRefused = 1718,        // Skype refused CHAT CREATE: subject = the partner asked for
  kCallStatusOther = 1900,
};

// Every code a rule can yield.
inline constexpr std::array<int, 95> kAllCodes = {kPartnerHandleOther,
                                                  kBuddyAdded,
                                                  kBuddyRemoved,
                                                  kPong,
                                                  kOwnProfileValue,
                                                  kOwnProfileSet,
                                                  kUserPropertyValue,
                                                  kFriendOnlineStatus,
                                                  kSkypeAlive,
                                                  kOwnProfileRefused,
                                                  kOwnProfileSetRefused,
                                                  kContactRequest,
                                                  kContactRequestAnswered,
                                                  kContactRequestRefused,
                                                  kMuteState,
                                                  kMuteRefused,
                                                  kDtmfEchoed,
                                                  kDtmfRefused,
                                                  kActiveCallsAtStart,
                                                  kStartCallPartner,
                                                  kStartCallDisplayName,
                                                  kStartCallType,
                                                  kStartCallConfCount,
                                                  kStartCallConfParticipant,
                                                  kStartCallConfId,
                                                  kCallFoundRunning,
                                                  kIncomingRinging,
                                                  kCallFinished,
                                                  kOutgoingRouting,
                                                  kOutgoingRinging,
                                                  kCallFailed,
                                                  kCallMissed,
                                                  kCallInProgress,
                                                  kCallHeldByUs,
                                                  kPartnerHandle1201,
                                                  kDisplayName1301,
                                                  kPartnerHandle1202,
                                                  kDisplayName1302,
                                                  kIncomingAnswered,
                                                  kCallHeldByPartner,
                                                  kIncomingMissed,
                                                  kConfCount1502,
                                                  kConfParticipant1602,
                                                  kConfCount1501,
                                                  kConfParticipant1601,
                                                  kIncomingCallType,
                                                  kCallRefused,
                                                  kConfCountChanged,
                                                  kConfParticipant1604,
                                                  kConfParticipant1605,
                                                  kIncomingConfRinging,
                                                  kConfFirstLegRouting,
                                                  kConfLegRouting,
                                                  kConfLegRinging,
                                                  kConfLegFailed,
                                                  kConfLegMissed,
                                                  kConfLegRefused,
                                                  kConfLegInProgress,
                                                  kConfLegFinished,
                                                  kConferenceEnded,
                                                  kFriendList,
                                                  kSearchResults,
                                                  kFriendFullName,
                                                  kSearchFullName,
                                                  kSearchCountry,
                                                  kSearchCity,
                                                  kSearchLanguage,
                                                  kCurrentUserHandle,
                                                  kUserStatus,
                                                  kSkypeVersion,
                                                  kVideoStatusAnswer,
                                                  kVideoStatusChanged,
                                                  kVideoSendStatus,
                                                  kActiveCallsPoll,
                                                  kChatDialog,
                                                  kMessageSent,
                                                  kMessageReceived,
                                                  kMessageChatName,
                                                  kMessageFrom,
                                                  kMessageTimestamp,
                                                  kMessageBody,
                                                  kChatMessageRefused,
                                                  kChatMessageQueryRefused,
                                                  kChatActivity,
                                                  kMissedMessages,
                                                  kMissedMessagesRefused,
                                                  kMessageType,
                                                  kMessageUsers,
                                                  kMessageEdited,
                                                  kChatCreateRefused,
                                                  kCallRefusedBySkype,
                                                  kConferenceRefusedBySkype,
                                                  kCallBusy,
                                                  kConfLegBusy,
                                                  kCallStatusOther};
}  // namespace skype_event

}  // namespace parlino
