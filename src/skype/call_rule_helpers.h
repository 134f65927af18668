#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "skype/reply_event.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

// Shared pieces of the "CALL " reply rules.
namespace parlino::reply_rules::call {

inline constexpr std::string_view kCall = "CALL ";

// "CALL <id> <property> <value>" read by position, when the property is the given one.
inline std::optional<reply_text::Notice> ReadCallNotice(std::string_view text,
                                                        std::string_view property) {
  return reply_text::ReadNotice(text, kCall, property);
}

// The record of a call when the link has one; reading never adds a record.
inline const CallRecord* FindCall(const SkypeLink& link, std::string_view id) {
  const auto it = link.calls.find(std::string(id));
  return it == link.calls.end() ? nullptr : &it->second;
}

// The purpose the question the text being read answers was asked with, when the ledger knows it.
inline std::optional<int> AnsweredPurpose(const SkypeLink& link) {
  const CommandLedger::Entry* entry = link.Answering();
  if (entry == nullptr || entry->tag < SkypeLink::kCallQueryTag)
    return std::nullopt;
  return entry->tag - SkypeLink::kCallQueryTag;
}

// The purpose of the question a text about the call answers: the one it was asked with, else the
// last one the call's record holds.
inline int PurposeOf(const SkypeLink& link, std::string_view id) {
  if (const std::optional<int> asked = AnsweredPurpose(link))
    return *asked;
  const CallRecord* record = FindCall(link, id);
  return record == nullptr ? 0 : record->purpose;
}

// An event with the fields of the call: subject = its partner, callId = its id.
inline EventOf CallEvent(const SkypeLink& link, int code, std::string_view id) {
  const CallRecord* record = FindCall(link, id);
  return EventOf(code).Subject(record == nullptr ? std::string() : record->partner).CallId(id);
}

// The index among the examined conference legs (0 to conferenceLegCount - 1, within the slots)
// of the leg that holds this call id, or -1.
int LegIndexOf(const SkypeLink& link, std::string_view id);

// The partner of a call first reported while the user's own CALL waited (mayAnswerCall) is
// known: a call with the callee is that CALL's (OutgoingRouting; its value is the last status
// Skype told of it meanwhile when that was more than its routing, for SkypeLink::RetellStatus);
// any other is nothing yet and is learned as a call found running.
std::optional<SkypeEvent> BindAnsweredCall(SkypeLink& link, std::string_view id,
                                           std::string_view partner);

// The partner of a leg of the user's conference is known. Skype tells a call placed meanwhile
// in its own window in the words of a leg, also before the conference's CALL is answered, so a
// leg stays one only when its partner is an invitee that no other leg has: then it takes that
// invitee's name as the user wrote it (returned). Any other call leaves the legs, freeing its
// slot for the real leg, and nothing is returned. A call that is no leg keeps the partner Skype
// told.
std::optional<std::string> KeepConferenceLeg(SkypeLink& link, std::string_view id,
                                             std::string_view partner);

}  // namespace parlino::reply_rules::call
