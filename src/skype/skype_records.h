#pragma once

#include <cstdint>
#include <string>

#include "skype/call_type.h"

namespace parlino {

// What a pending request or an identified call remembers. Which text holds what depends on the
// member or map that keeps the mark; unused texts stay empty.
struct RequestMark {
  int active = 0;
  std::string text1;
  std::string text2;
  std::string text3;
  std::uint64_t order = 0;  // when the request was sent, for the marks that need it
};

// One call that Skype created for the program's own conference.
struct ConferenceLeg {
  int active = 0;       // 1 while the leg is live
  std::string partner;  // only leg 0 holds it: the first invitee
  std::string callId;
};

// Everything the link has heard about one Skype call.
struct CallRecord {
  std::string partner;
  std::string callId;
  int status = 0;  // a call_status code; -1 = found at start-up, status not yet reported
  CallType callType = CallType::kNotReported;
  int isConferenceLeg = 0;
  int participantCount = 0;  // from a CONF_PARTICIPANTS_COUNT reply asked with purpose 1503
  int purpose = 0;           // purpose of the last GET CALL other than PARTNER_HANDLE, or a marker
  int handlePurpose = 0;     // purpose of the last GET CALL ... PARTNER_HANDLE
  // First reported routing while the user's own CALL awaited its answer: its partner, being
  // asked, tells whether it is that call or one placed in Skype's own window meanwhile.
  bool mayAnswerCall = false;
  std::string statusToldMeanwhile{};  // the last status word told of it while it was asked
  // When Skype's last status for the call was a final one (IsFinalStatusWord), or Skype went away
  // while the call was live, in the order the link saw such ends; 0 while the call is live.
  std::uint64_t endedOrder = 0;
  // The link's count of texts read (SkypeLink::TextsRead) when the call ended, so that the owner
  // can tell whether it has handled the text that ended it.
  std::uint64_t endedAtText = 0;
};

// A chat message the program sent, until Skype answers it.
struct SentChatMessage {
  std::string chatName;
  std::string text;  // as sent (UTF-8)
};

// A Skype user's profile texts (own profile, viewed profile, contacts, search results).
struct UserInfo {
  std::string fullName;
  std::string sex;
  std::string birthday;
  std::string country;
  std::string province;
  std::string city;
  std::string language;
  std::string phoneHome;
  std::string phoneOffice;
  std::string phoneMobile;
  std::string homepage;
  std::string about;
  std::string moodText;
  std::string timezone;
  std::string onlineStatus;
};

// A contact as the friend list keeps it: a contact's full name and presence are all that is
// asked for, and the fifteen texts of a UserInfo would cost about 500 bytes more per contact.
struct ContactInfo {
  std::string fullName;
  std::string onlineStatus;
};

}  // namespace parlino
