// Call status notices "CALL <id> STATUS <word>": routing of the program's own calls and
// conference legs, the progress of known calls, calls not registered yet, and incoming ringing.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "skype/call_rule_helpers.h"
#include "skype/call_status_word.h"
#include "skype/reply_rules.h"
#include "text/ascii_case.h"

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

namespace {

// Skype names are compared without ASCII case; a phone number by its digits alone, as a
// partner's number is told without the blanks or dashes the user may have dialled.
bool SameCallee(std::string_view partner, std::string_view callee) {
  if (!partner.starts_with('+') || !callee.starts_with('+'))
    return text::EqualsIgnoringAsciiCase(partner, callee);
  const auto digits = [](std::string_view number) {
    std::string kept;
    std::copy_if(number.begin(), number.end(), std::back_inserter(kept),
                 [](char c) { return c >= '0' && c <= '9'; });
    return kept;
  };
  return digits(partner) == digits(callee);
}

int LegsSeen(const SkypeLink& link) {
  return std::clamp(link.conferenceLegsSeen, 0, static_cast<int>(SkypeLink::kConferenceLegSlots));
}

// The slot of a leg seen of the conference being placed, also one routed after the legs
// examined (a call from Skype's window took a slot before it), or -1.
int SeenLegIndexOf(const SkypeLink& link, std::string_view id) {
  for (int i = 0; i < LegsSeen(link); ++i) {
    if (link.conferenceLegs[i].callId == id)
      return i;
  }
  return -1;
}

// Slot leg leaves the conference's legs; the later ones move up. The first slot keeps the
// first invitee's name.
void RemoveLeg(SkypeLink& link, int leg) {
  const int seen = LegsSeen(link);
  std::string firstInvitee = std::move(link.conferenceLegs[0].partner);
  for (int i = leg; i + 1 < seen; ++i)
    link.conferenceLegs[i] = std::move(link.conferenceLegs[i + 1]);
  if (leg < seen) {
    link.conferenceLegs[seen - 1] = {};
    --link.conferenceLegsSeen;
  }
  link.conferenceLegs[0].partner = std::move(firstInvitee);
}

bool PartnerOfAnotherLeg(const SkypeLink& link, int leg, std::string_view partner) {
  for (int i = 0; i < LegsSeen(link); ++i) {
    const CallRecord* other = FindCall(link, link.conferenceLegs[i].callId);
    if (i != leg && other != nullptr && !other->partner.empty() &&
        SameCallee(partner, other->partner))
      return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> KeepConferenceLeg(SkypeLink& link, std::string_view id,
                                             std::string_view partner) {
  const int leg = SeenLegIndexOf(link, id);
  const auto found = link.calls.find(std::string(id));
  if (leg < 0 || found == link.calls.end())
    return std::string(partner);
  CallRecord& record = found->second;
  const auto invited = std::find_if(
      link.conferenceInvitees.begin(), link.conferenceInvitees.end(),
      [&](const std::string& name) { return !name.empty() && SameCallee(partner, name); });
  if (invited == link.conferenceInvitees.end() || PartnerOfAnotherLeg(link, leg, partner)) {
    RemoveLeg(link, leg);
    record.isConferenceLeg = 0;
    return std::nullopt;
  }
  return *invited;
}

std::optional<SkypeEvent> BindAnsweredCall(SkypeLink& link, std::string_view id,
                                           std::string_view partner) {
  const auto it = link.calls.find(std::string(id));
  if (it == link.calls.end() || !it->second.mayAnswerCall)
    return std::nullopt;
  CallRecord& record = it->second;
  record.mayAnswerCall = false;
  if (link.pendingCall.active != 1 || !SameCallee(partner, link.pendingCall.text1))
    return std::nullopt;
  const std::string told = std::exchange(record.statusToldMeanwhile, {});
  record.partner = link.pendingCall.text1;
  record.callId = id;
  record.isConferenceLeg = 0;
  record.status = call_status::kRouting;
  record.endedOrder = 0;
  link.pendingCall.active = 0;
  SkypeEvent event =
      EventOf(skype_event::kOutgoingRouting).Subject(link.pendingCall.text1).CallId(id);
  if (told != "ROUTING" && told != "UNPLACED")
    event.value = told;
  return event;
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

using StatusWord = CallStatusWord;

StatusWord WordOf(std::string_view status) {
  return ReadCallStatusWord(status);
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

// Whether another call than id rings here or runs: Skype holds a call itself when the user
// answers or places another one in Skype's own window.
bool AnotherCallTakesTheLine(const SkypeLink& link, std::string_view id) {
  for (const auto& [callId, record] : link.calls) {
    if (callId != id && record.endedOrder == 0 &&
        (record.status == call_status::kRingingIn || record.status == call_status::kInProgress))
      return true;
  }
  return false;
}

// Protocol 1 reports every hold as ONHOLD. A hold is this side's when the program asked for it,
// when Skype says so (LOCALHOLD), or when Skype made it itself for another call that rings here
// or runs; otherwise (REMOTEHOLD, or ONHOLD with no other call) the partner's.
RuleResult OnHold(SkypeLink& link, CallRecord& record, std::string_view id, StatusWord word) {
  if (record.status == call_status::kNone)
    return {};
  const bool here = word == StatusWord::kLocalHold ||
                    (word == StatusWord::kOnHold && AnotherCallTakesTheLine(link, id));
  if (word != StatusWord::kRemoteHold && (here || record.status == call_status::kHeldByUs ||
                                          record.purpose == purpose::kHoldRequested)) {
    record.purpose = purpose::kNone;
    record.status = call_status::kHeldByUs;
    return CallEvent(link, skype_event::kCallHeldByUs, id);
  }
  record.status = call_status::kHeldByPartner;
  return CallEvent(link, skype_event::kCallHeldByPartner, id);
}

// Skype repeats status notices (ROUTING three times, RINGING twice, FINISHED as the answer to
// the hang-up and again as a notice): a status the call already has changes nothing. The
// ringing and running of a conference leg are not taken as repeats, as the program asks for a
// leg's status to catch up with notices that came before it knew the leg.
bool Repeats(const CallRecord& record, StatusWord word) {
  if (IsFinal(word))
    return call_status::IsEnded(record.status);
  if (IsHold(word)) {
    return (record.status == call_status::kHeldByUs ||
            record.status == call_status::kHeldByPartner) &&
           record.purpose != purpose::kHoldRequested;
  }
  if (word == StatusWord::kRinging && record.status == call_status::kRingingIn)
    return true;
  if (record.isConferenceLeg != 0)
    return false;
  return (word == StatusWord::kRinging && record.status == call_status::kRingingOut) ||
         (word == StatusWord::kInProgress && record.status == call_status::kInProgress);
}

RuleResult SingleCallStatus(SkypeLink& link, CallRecord& record, std::string_view id,
                            StatusWord word) {
  const bool ringingHere = record.status == call_status::kRingingIn;
  switch (word) {
    case StatusWord::kRinging:
      if (ringingHere)
        return EventOf(skype_event::kCallStatusOther);  // it still rings here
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
    case StatusWord::kLocalHold:
    case StatusWord::kRemoteHold:
      return OnHold(link, record, id, word);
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

RuleResult ConferenceLegStatus(SkypeLink& link, CallRecord& record, std::string_view id,
                               StatusWord word) {
  const bool ringingHere = record.status == call_status::kRingingIn;
  const int leg = LegIndexOf(link, id);
  switch (word) {
    case StatusWord::kRinging:
      if (ringingHere)
        return EventOf(skype_event::kCallStatusOther);  // it still rings here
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
    case StatusWord::kLocalHold:
    case StatusWord::kRemoteHold:
      return OnHold(link, record, id, word);
    case StatusWord::kRouting:
    case StatusWord::kUnplaced:
    case StatusWord::kOther:
      break;
  }
  return EventOf(skype_event::kCallStatusOther);
}

}  // namespace

RuleResult Routing(SkypeLink& link, std::string_view text) {
  const auto notice = ReadStatusNotice(text);
  if (!notice)
    return {};
  // Skype answers a CALL with UNPLACED (and ROUTING later) or with ROUTING; either binds it.
  const StatusWord word = WordOf(notice->value);
  if (word != StatusWord::kRouting && word != StatusWord::kUnplaced)
    return {};
  const std::string_view id = notice->id;
  const CallRecord* known = FindCall(link, id);
  if (known != nullptr && known->mayAnswerCall)
    return EventOf(skype_event::kCallStatusOther);  // told again while its partner is asked
  if (known != nullptr && known->status == call_status::kRouting)
    return {};
  // A call the link knows already (the program's own, one found running or learned from Skype's
  // own window) is never the answer to a CALL that waits.
  if (known != nullptr && !known->callId.empty())
    return {};

  if (link.pendingCall.active == 1) {
    // Skype gives the CALL's answer no command id, and a call placed meanwhile in Skype's own
    // window is told in the same words, also before the answer or inside the CALL's send: the
    // ledger would take whichever comes first. The call's partner tells them apart; until it is
    // known the call is asked about as a call found running (PartnerHandle binds it).
    CallRecord& record = link.calls[std::string(id)];
    record.mayAnswerCall = true;
    record.statusToldMeanwhile = notice->value;
    record.status = word == StatusWord::kRouting ? call_status::kRouting : call_status::kNone;
    return EventOf(skype_event::kCallFoundRunning).CallId(id);
  }
  if (link.conferenceActive != 1)
    return {};

  if (link.conferenceLegsSeen == 0) {
    const std::string& firstInvitee = link.pendingConference.text1;
    // A first leg that was a call from Skype's window has gone: this one takes its slot, and
    // the conference was written to the history with that one.
    const bool seenBefore = link.pendingConference.active != 1;
    link.pendingConference.active = 0;
    link.conferenceLegs[0] = {.active = 1, .partner = firstInvitee, .callId = std::string(id)};
    link.conferenceLegsSeen = 1;
    CallRecord& record = link.calls[std::string(id)];
    record.partner = firstInvitee;
    record.callId = id;
    record.isConferenceLeg = 1;
    record.status = call_status::kRouting;
    if (seenBefore)
      return EventOf(skype_event::kConfLegRouting).CallId(id).Value(firstInvitee);
    return EventOf(skype_event::kConfFirstLegRouting).Subject(firstInvitee).CallId(id);
  }
  if (LegIndexOf(link, id) >= 0)
    return EventOf(skype_event::kCallStatusOther);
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

namespace {

RuleResult StatusOfKnownCall(SkypeLink& link, std::string_view text, bool takeRepeats) {
  const auto notice = ReadStatusNotice(text);
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  const auto it = link.calls.find(std::string(id));
  if (it == link.calls.end())
    return {};
  CallRecord& record = it->second;
  if (record.callId.empty() || record.status < 0)
    return {};
  const StatusWord word = WordOf(notice->value);
  if (word == StatusWord::kOther)
    NoteUnknownStatus(link, text);
  if (!takeRepeats && Repeats(record, word))
    return EventOf(skype_event::kCallStatusOther);
  return record.isConferenceLeg == 0 ? SingleCallStatus(link, record, id, word)
                                     : ConferenceLegStatus(link, record, id, word);
}

// Whether a status shows a call under way that the program may not know: one started or
// answered in Skype's own window, or one found running.
bool ShowsCallUnderWay(StatusWord word) {
  return word == StatusWord::kRouting || word == StatusWord::kInProgress || IsHold(word);
}

}  // namespace

RuleResult KnownCallStatus(SkypeLink& link, std::string_view text) {
  return StatusOfKnownCall(link, text, false);
}

// Reached only when every earlier rule passed the text, typically for a call the program has
// not registered: records the status and hands the text to the rule that fits it.
RuleResult AnyCallStatus(SkypeLink& link, std::string_view text) {
  const auto notice = ReadStatusNotice(text);
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  const std::string_view word = notice->value;
  CallRecord& record = link.calls[std::string(id)];
  if (record.mayAnswerCall)
    record.statusToldMeanwhile = word;
  if (record.callId.empty() && WordOf(word) == StatusWord::kOther)
    NoteUnknownStatus(link, text);  // a registered call's status is noted by the rule above
  record.status = CallStatusCode(WordOf(word));
  if (record.status == call_status::kNone && IsFinal(WordOf(word)))
    record.status = call_status::kFinished;  // over, also for a call nobody asked about
  // A call under way that nobody asks about yet (not the program's own, which the rules above
  // bound, nor one being identified as ringing here) is learned as a call found running.
  if (record.callId.empty() && record.handlePurpose == 0 && !record.mayAnswerCall &&
      record.purpose != purpose::kIncomingType && ShowsCallUnderWay(WordOf(word)))
    return EventOf(skype_event::kCallFoundRunning).CallId(id);

  if (record.status == call_status::kRingingIn && IsIncoming(record.callType)) {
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
  if (record.status == call_status::kRingingIn)
    record.status = call_status::kRingingOut;
  return StatusOfKnownCall(link, text, true);
}

RuleResult IncomingRinging(SkypeLink& link, std::string_view text) {
  const auto notice = ReadStatusNotice(text);
  if (!notice || FirstWord(notice->value) != "RINGING")
    return {};
  const std::string_view id = notice->id;
  const auto it = link.incomingCalls.find(std::string(id));
  if (it != link.incomingCalls.end() && it->second.text3 == "-")
    return {};
  if (const CallRecord* record = FindCall(link, id); record != nullptr && record->mayAnswerCall)
    return {};  // rings at the partner of a call that may be the user's own
  return EventOf(skype_event::kIncomingRinging).CallId(id);
}

}  // namespace parlino::reply_rules
