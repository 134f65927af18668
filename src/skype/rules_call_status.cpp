// Call status notices "CALL <id> STATUS <word>": routing of the program's own calls and
// conference legs, the progress of known calls, calls not registered yet, and incoming ringing.
#include <algorithm>

#include "skype/call_rule_helpers.h"
#include "skype/reply_rules.h"

namespace parlino::reply_rules {

using namespace reply_text;
using namespace call;

namespace call {

// Ended legs are found too, as active is not tested. The search covers the slots below
// conferenceLegCount, not conferenceLegsSeen; the clamp turns a negative count into an empty
// search and keeps a large one inside the array.
int LegIndexOf(const SkypeLink& link, std::string_view id) {
  const int examined =
      std::clamp(link.conferenceLegCount, 0, static_cast<int>(SkypeLink::kConferenceLegSlots));
  for (int i = 0; i < examined; ++i) {
    if (link.conferenceLegs[i].callId == id)
      return i;
  }
  return -1;
}

}  // namespace call

namespace {

constexpr std::string_view kStatus = "STATUS";

// "CALL <id> STATUS <word>", or nothing.
std::optional<Notice> ReadStatusNotice(std::string_view text) {
  return ReadCallNotice(text, kStatus);
}

// The conference has ended when no examined leg is live any more.
bool NoLegActive(const SkypeLink& link) {
  // Without a counted leg nothing can be live, so the answer is true at once. Otherwise one live
  // leg keeps the conference going: of three legs with just the second active, the loop stops at
  // index 1 with false.
  if (link.conferenceLegCount < 1)
    return true;
  const int examined =
      std::min(link.conferenceLegCount, static_cast<int>(SkypeLink::kConferenceLegSlots));
  for (int i = 0; i < examined; ++i) {
    if (link.conferenceLegs[i].active != 0)
      return false;
  }
  return true;
}

// The status word of a known call. Every final status Skype may send ends the call like the
// nearest of the first ones: CANCELLED and the voicemail endings as FINISHED, a failed voicemail
// as FAILED; BUSY has its own events, as the user needs to hear why the call did not connect.
enum class StatusWord {
  kRinging,
  kFailed,
  kRefused,
  kMissed,
  kFinished,
  kBusy,
  kInProgress,
  kOnHold,
  kRouting,
  kUnplaced,  // a call created by a CALL and not placed yet: nothing to show until ROUTING
  kOther
};

// Compares just the first word, so text after a blank does not matter: "FINISHED x" still gives
// kFinished. Words outside the list give kOther, which the status rules log.
StatusWord WordOf(std::string_view status) {
  const std::string_view word = FirstWord(status);
  if (word == "RINGING")
    return StatusWord::kRinging;
  if (word == "FAILED" || word == "VM_FAILED")
    return StatusWord::kFailed;
  if (word == "REFUSED")
    return StatusWord::kRefused;
  if (word == "MISSED")
    return StatusWord::kMissed;
  if (word == "FINISHED" || word == "CANCELLED" || word == "VM_SENT" || word == "VM_CANCELLED")
    return StatusWord::kFinished;
  if (word == "BUSY")
    return StatusWord::kBusy;
  if (word == "INPROGRESS")
    return StatusWord::kInProgress;
  if (word == "ONHOLD")
    return StatusWord::kOnHold;
  if (word == "ROUTING")
    return StatusWord::kRouting;
  if (word == "UNPLACED")
    return StatusWord::kUnplaced;
  return StatusWord::kOther;
}

// A status no rule knows changes nothing; the debug log keeps it for support.
void NoteUnknownStatus(SkypeLink& link, std::string_view text) {
  link.AppendDebugLog("call status no rule takes: " + std::string(text) + " \n");
}

// Looks the mark up with find, as operator[] would create an empty mark for a call that has none.
void ClearIncoming(SkypeLink& link, std::string_view id) {
  const auto it = link.incomingCalls.find(std::string(id));
  if (it != link.incomingCalls.end())
    it->second.active = 0;
}

// The status word does not tell who put the call on hold, so the record decides. After our own
// request the purpose is kHoldRequested: the first ONHOLD uses it up and stores kHeldByUs, and a
// repeated ONHOLD then matches by status. Any other hold counts as the partner's.
RuleResult OnHold(SkypeLink& link, CallRecord& record, std::string_view id) {
  if (record.status == call_status::kNone)
    return {};
  if (record.status == call_status::kHeldByUs || record.purpose == purpose::kHoldRequested) {
    record.purpose = purpose::kNone;
    record.status = call_status::kHeldByUs;
    return CallEvent(link, skype_event::kCallHeldByUs, id);
  }
  record.status = call_status::kHeldByPartner;
  return CallEvent(link, skype_event::kCallHeldByPartner, id);
}

RuleResult SingleCallStatus(SkypeLink& link, CallRecord& record, std::string_view id,
                            StatusWord word) {
  // Read before the switch, because the cases overwrite record.status while still needing to know
  // whether the call rang here.
  const bool ringingHere = record.status == call_status::kRingingIn;
  switch (word) {
    case StatusWord::kRinging:
      // A repeated RINGING must not turn an incoming call into an outgoing one.
      if (ringingHere)
        return {};
      record.status = call_status::kRingingOut;
      return CallEvent(link, skype_event::kOutgoingRinging, id);
    case StatusWord::kFailed:
      record.status = call_status::kFailed;
      return CallEvent(link, skype_event::kCallFailed, id);
    case StatusWord::kRefused:
      record.status = call_status::kRefused;
      record.purpose = purpose::kRefusedMarker;
      return CallEvent(link, skype_event::kCallRefused, id);
    case StatusWord::kMissed:
    case StatusWord::kBusy:
      if (ringingHere) {  // the caller gave up
        record.status = call_status::kMissed;
        ClearIncoming(link, id);
        return CallEvent(link, skype_event::kIncomingMissed, id);
      }
      if (word == StatusWord::kBusy) {
        record.status = call_status::kFailed;
        return CallEvent(link, skype_event::kCallBusy, id);
      }
      record.status = call_status::kMissed;
      return CallEvent(link, skype_event::kCallMissed, id);
    case StatusWord::kFinished:
      record.status = call_status::kFinished;
      return CallEvent(link, skype_event::kCallFinished, id);
    case StatusWord::kInProgress:
      record.status = call_status::kInProgress;
      return CallEvent(
          link, ringingHere ? skype_event::kIncomingAnswered : skype_event::kCallInProgress, id);
    case StatusWord::kOnHold:
      return OnHold(link, record, id);
    case StatusWord::kRouting:
    case StatusWord::kUnplaced:
    case StatusWord::kOther:
      break;
  }
  return EventOf(skype_event::kCallStatusOther);
}

// Ends one leg and, with the last one, the conference. The leg has to be marked inactive before
// NoLegActive looks, or the last leg would count itself as live. For that leg the code passed in
// is replaced by kConferenceEnded, so how it ended is kept in the record's status and not in the
// event's code.
RuleResult EndLeg(SkypeLink& link, CallRecord& record, std::string_view id, int leg, int status,
                  int code) {
  record.status = status;
  link.conferenceLegs[leg].active = 0;
  SkypeEvent event = CallEvent(link, code, id);
  if (NoLegActive(link)) {
    link.conferenceActive = 0;
    event.code = skype_event::kConferenceEnded;
  }
  return event;
}

// Differs from SingleCallStatus in that an ending goes through EndLeg and needs a slot found by
// LegIndexOf; ringing, progress and hold work on the record alone, even when leg is -1.
RuleResult ConferenceLegStatus(SkypeLink& link, CallRecord& record, std::string_view id,
                               StatusWord word) {
  const bool ringingHere = record.status == call_status::kRingingIn;
  const int leg = LegIndexOf(link, id);
  switch (word) {
    case StatusWord::kRinging:
      if (ringingHere)
        return {};
      record.status = call_status::kRingingOut;
      return CallEvent(link, skype_event::kConfLegRinging, id);
    case StatusWord::kFailed:
      if (leg < 0)
        return {};
      return EndLeg(link, record, id, leg, call_status::kFailed, skype_event::kConfLegFailed);
    case StatusWord::kMissed:
    case StatusWord::kBusy:
      if (ringingHere) {
        ClearIncoming(link, id);
        return EventOf(skype_event::kIncomingMissed).CallId(id);
      }
      if (leg < 0)
        return {};
      if (word == StatusWord::kBusy)
        return EndLeg(link, record, id, leg, call_status::kFailed, skype_event::kConfLegBusy);
      return EndLeg(link, record, id, leg, call_status::kMissed, skype_event::kConfLegMissed);
    case StatusWord::kRefused:
      if (leg < 0)
        return {};
      return EndLeg(link, record, id, leg, call_status::kRefused, skype_event::kConfLegRefused);
    case StatusWord::kFinished:
      if (leg < 0)
        break;  // no leg of ours: CallStatusOther
      return EndLeg(link, record, id, leg, call_status::kFinished, skype_event::kConfLegFinished);
    case StatusWord::kInProgress:
      record.status = call_status::kInProgress;
      return CallEvent(
          link, ringingHere ? skype_event::kIncomingAnswered : skype_event::kConfLegInProgress, id);
    case StatusWord::kOnHold:
      return OnHold(link, record, id);
    case StatusWord::kRouting:
    case StatusWord::kUnplaced:
    case StatusWord::kOther:
      break;
  }
  return EventOf(skype_event::kCallStatusOther);
}

}  // namespace

// Ties an id to something the program placed, in a fixed order: a pending single call first, then
// the first leg of the active conference, then a further leg. The id is not compared with the
// request, so the next ROUTING of a call not yet routing claims the pending mark.
RuleResult Routing(SkypeLink& link, std::string_view text) {
  const auto notice = ReadStatusNotice(text);
  if (!notice || FirstWord(notice->value) != "ROUTING")
    return {};
  const std::string_view id = notice->id;
  const CallRecord* known = FindCall(link, id);
  if (known != nullptr && known->status == call_status::kRouting)
    return {};

  if (link.pendingCall.active == 1) {
    CallRecord& record = link.calls[std::string(id)];
    record.partner = link.pendingCall.text1;
    record.callId = id;
    record.isConferenceLeg = 0;
    record.status = call_status::kRouting;
    // Clearing active leaves text1 in place, so the event below can still name the partner.
    link.pendingCall.active = 0;
    return EventOf(skype_event::kOutgoingRouting).Subject(link.pendingCall.text1).CallId(id);
  }
  if (link.conferenceActive != 1)
    return {};

  // With no leg seen yet, this id is taken as the first invitee's, the name the pending mark
  // keeps.
  if (link.conferenceLegsSeen == 0) {
    const std::string& firstInvitee = link.pendingConference.text1;
    link.pendingConference.active = 0;
    link.conferenceLegs[0] = {.active = 1, .partner = firstInvitee, .callId = std::string(id)};
    link.conferenceLegsSeen = 1;
    CallRecord& record = link.calls[std::string(id)];
    record.partner = firstInvitee;
    record.callId = id;
    record.isConferenceLeg = 1;
    record.status = call_status::kRouting;
    return EventOf(skype_event::kConfFirstLegRouting).Subject(firstInvitee).CallId(id);
  }
  if (LegIndexOf(link, id) >= 0)
    return EventOf(skype_event::kCallStatusOther);
  // Slots are filled in order of arrival: with one leg seen, the next id takes slot 1 and
  // conferenceLegsSeen becomes 2. The notice does not say who was called, so no partner is stored
  // for this leg.
  const int slot = link.conferenceLegsSeen;
  if (slot < 0 || slot >= static_cast<int>(SkypeLink::kConferenceLegSlots)) {
    return EventOf(skype_event::kCallStatusOther);  // more legs than slots: not registered
  }
  link.conferenceLegs[slot].active = 1;
  link.conferenceLegs[slot].callId = id;
  ++link.conferenceLegsSeen;
  CallRecord& record = link.calls[std::string(id)];
  record.callId = id;
  record.isConferenceLeg = 1;
  record.status = call_status::kRouting;
  return EventOf(skype_event::kConfLegRouting).CallId(id).Value(link.conferenceLegs[0].partner);
}

// Uses find so that an unknown id creates no record here and is left to AnyCallStatus.
RuleResult KnownCallStatus(SkypeLink& link, std::string_view text) {
  const auto notice = ReadStatusNotice(text);
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  const auto it = link.calls.find(std::string(id));
  if (it == link.calls.end())
    return {};
  CallRecord& record = it->second;
  // An empty callId means that a record exists without being registered, as AnyCallStatus creates
  // it. Such a call, or one with a negative status, is passed over.
  if (record.callId.empty() || record.status < 0)
    return {};
  const StatusWord word = WordOf(notice->value);
  if (word == StatusWord::kOther)
    NoteUnknownStatus(link, text);
  return record.isConferenceLeg == 0 ? SingleCallStatus(link, record, id, word)
                                     : ConferenceLegStatus(link, record, id, word);
}

// Reached only when every earlier rule passed the text, typically for a call the program has
// not registered: records the status and hands the text to the rule that fits it.
RuleResult AnyCallStatus(SkypeLink& link, std::string_view text) {
  const auto notice = ReadStatusNotice(text);
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  const std::string_view word = notice->value;
  // operator[] creates the record for an id not seen before. callId stays empty, so the call
  // remains unregistered until a rule such as CallType or PartnerHandle fills it.
  CallRecord& record = link.calls[std::string(id)];
  if (record.callId.empty() && WordOf(word) == StatusWord::kOther)
    NoteUnknownStatus(link, text);  // a registered call's status is noted by the rule above
  record.status = CallStatusCode(word);

  // Tells a ringing conference from a plain call by the stored participantCount: with 3 the event
  // names the partner and announces a conference, with 1 the text goes to IncomingRinging.
  if (record.status == call_status::kRingingIn && record.callType == call_type::kIncomingP2p) {
    if (record.participantCount >= 2) {
      return EventOf(skype_event::kIncomingConfRinging)
          .Subject(record.partner)
          .CallId(id)
          .Value(word);
    }
    return IncomingRinging(link, text);
  }
  if (record.status == call_status::kRouting)
    return Routing(link, text);
  // A ringing call not known to be an incoming P2P call is kept as kRingingOut for now; CallType
  // sets it to kRingingIn when the answer to its query says it is incoming.
  if (record.status == call_status::kRingingIn)
    record.status = call_status::kRingingOut;
  return KnownCallStatus(link, text);
}

// Announces the ringing and stores nothing, so a repeated RINGING is announced again until
// CallType has written "-" into text3; from then on the text is passed over.
RuleResult IncomingRinging(SkypeLink& link, std::string_view text) {
  const auto notice = ReadStatusNotice(text);
  if (!notice || FirstWord(notice->value) != "RINGING")
    return {};
  const std::string_view id = notice->id;
  const auto it = link.incomingCalls.find(std::string(id));
  if (it != link.incomingCalls.end() && it->second.text3 == "-")
    return {};
  return EventOf(skype_event::kIncomingRinging).CallId(id);
}

}  // namespace parlino::reply_rules
