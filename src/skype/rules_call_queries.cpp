// Answers to the GET CALL queries, chosen by the purpose code stored with the request, and the
// video notices.
#include <optional>

#include "skype/call_rule_helpers.h"
#include "skype/reply_rules.h"

namespace parlino::reply_rules {

using namespace reply_text;
using namespace call;

namespace {

// The partner of a call that is not the user's own: the call is learned as one found running
// (kStartCallPartner), unless it has ended or been forgotten since it was asked about.
int LearnRunningCallPartner(SkypeLink& link, std::string_view id, std::string_view handle) {
  const auto found = link.calls.find(std::string(id));
  // The question made the call's record; without it the call ended and was forgotten since,
  // and a late answer does not bring it back as a running call.
  if (found == link.calls.end())
    return skype_event::kPartnerHandleOther;
  CallRecord& record = found->second;
  // A call that Skype has reported ended meanwhile (answered in Skype's own window, then
  // hung up, before its partner was asked for) is not learned again as a running call.
  if (call_status::IsEnded(record.status))
    return skype_event::kPartnerHandleOther;
  // A second question about a call the link follows already (the poll's, and the one asked
  // as it routed) leaves its status as it is.
  const bool followed =
      record.callId == id && record.endedOrder == 0 && record.status > call_status::kNone;
  record.partner = handle;
  record.callId = id;
  record.isConferenceLeg = 0;
  if (!followed)
    record.status = call_status::kFoundAtStart;
  record.endedOrder = 0;  // live again: counted as ended when Skype went away before
  return skype_event::kStartCallPartner;
}

}  // namespace

RuleResult PartnerHandle(SkypeLink& link, std::string_view text) {
  const auto notice = ReadCallNotice(text, "PARTNER_HANDLE");
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  const std::string_view handle = notice->value;
  const CallRecord* known = FindCall(link, id);
  const int handlePurpose =
      AnsweredPurpose(link).value_or(known == nullptr ? 0 : known->handlePurpose);
  int code = skype_event::kPartnerHandleOther;
  switch (handlePurpose) {
    case purpose::kConfLegPartner:
      if (auto invitee = KeepConferenceLeg(link, id, handle)) {
        link.calls[std::string(id)].partner = *invitee;
        return EventOf(skype_event::kPartnerHandle1201).Subject(*invitee).CallId(id);
      }
      code = LearnRunningCallPartner(link, id, handle);
      break;
    case purpose::kIncomingPartner:
      link.calls[std::string(id)].partner = handle;
      link.incomingCalls[std::string(id)].text1 = handle;
      code = skype_event::kPartnerHandle1202;
      break;
    case purpose::kStartPartner:
      if (auto answered = BindAnsweredCall(link, id, handle))
        return std::move(*answered);
      code = LearnRunningCallPartner(link, id, handle);
      break;
    default:
      break;
  }
  return EventOf(code).Subject(handle).CallId(id);
}

// Reports the name under the event that belongs to the stored purpose; a name that arrives under
// another purpose is dropped.
RuleResult PartnerDisplayName(SkypeLink& link, std::string_view text) {
  const auto notice = ReadCallNotice(text, "PARTNER_DISPNAME");
  if (!notice)
    return {};
  int code = 0;
  switch (PurposeOf(link, notice->id)) {
    case purpose::kConfLegDisplayName:
      code = skype_event::kDisplayName1301;
      break;
    case purpose::kIncomingDisplayName:
      code = skype_event::kDisplayName1302;
      break;
    case purpose::kStartDisplayName:
      code = skype_event::kStartCallDisplayName;
      break;
    default:
      return {};
  }
  return CallEvent(link, code, notice->id).Value(notice->value);
}

RuleResult CallTypeAnswer(SkypeLink& link, std::string_view text) {
  const auto notice = ReadCallNotice(text, "TYPE");
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  const std::string_view word = notice->value;
  const CallType type = ReadCallType(word);
  switch (PurposeOf(link, id)) {
    case purpose::kStartType:
      if (type != CallType::kOther)
        link.calls[std::string(id)].callType = type;
      return EventOf(skype_event::kStartCallType).CallId(id).Value(word).Type(type);
    case purpose::kIncomingType: {
      // Skype may have reported the call missed or answered elsewhere since it rang: then it
      // no longer rings here and is not taken as ringing again. A call under way (answered at
      // once, or one placed in Skype's own window and first heard of ringing) is learned as a
      // call found running.
      const auto known = link.calls.find(std::string(id));
      if (known == link.calls.end())
        return {};
      CallRecord& call = known->second;
      const bool ringing =
          call.status == call_status::kRingingOut || call.status == call_status::kRingingIn;
      if (!IsIncoming(type) || !ringing) {
        const bool underWay = call.callId.empty() && call.handlePurpose == 0 &&
                              call.status > call_status::kNone &&
                              !call_status::IsEnded(call.status);
        if (!underWay)
          return {};
        call.purpose = purpose::kNone;
        return EventOf(skype_event::kCallFoundRunning).CallId(id);
      }
      RequestMark& incoming = link.incomingCalls[std::string(id)];
      incoming.active = 1;
      incoming.text3.assign(1, '-');  // identified
      CallRecord& record = link.calls[std::string(id)];
      record.callId = id;
      record.isConferenceLeg = 0;
      record.status = call_status::kRingingIn;
      return EventOf(skype_event::kIncomingCallType).CallId(id).Value(word).Type(type);
    }
    default:
      return {};
  }
}

RuleResult ParticipantCount(SkypeLink& link, std::string_view text) {
  const auto notice = ReadCallNotice(text, "CONF_PARTICIPANTS_COUNT");
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  const std::string_view count = notice->value;
  const std::optional<int> number = PlainNumber(count);
  if (!number)
    return {};  // not a count: nothing to act on
  int code = 0;
  switch (PurposeOf(link, id)) {
    case purpose::kConfCount1501:
      code = skype_event::kConfCount1501;
      break;
    case purpose::kIncomingConfCount:
      code = skype_event::kConfCount1502;
      break;
    case purpose::kStartConfCount:
      // Kept because AnyCallStatus announces a ringing incoming call with two or more participants
      // as a conference. The other purposes pass the count on in the event without storing it.
      link.calls[std::string(id)].participantCount = *number;
      code = skype_event::kStartCallConfCount;
      break;
    default: {
      // No count query matches here, so the count is taken as a change. A call without a record
      // counts as status 0; one that is finished or still ringing here is not reported.
      const CallRecord* known = FindCall(link, id);
      const int status = known == nullptr ? 0 : known->status;
      if (status == call_status::kFinished || status == call_status::kRingingIn)
        return {};
      code = skype_event::kConfCountChanged;
      break;
    }
  }
  return CallEvent(link, code, id).Value(count);
}

RuleResult Participant(SkypeLink& link, std::string_view text) {
  const auto notice = ReadCallNotice(text, "CONF_PARTICIPANT");
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  // WordAt gives an empty view when no blank follows the index, and PlainNumber refuses an empty
  // text, so a notice that ends right after its index is dropped.
  const std::string_view index = WordAt(notice->value, 0);
  const std::optional<int> slot = PlainNumber(index);
  if (!slot || *slot >= static_cast<int>(SkypeLink::kParticipantSlots))
    return {};
  int code = 0;
  switch (PurposeOf(link, id)) {
    case purpose::kConfRefreshParticipant:
      code = skype_event::kConfParticipant1601;
      break;
    case purpose::kIncomingConfParticipant:
      code = skype_event::kConfParticipant1602;
      break;
    case purpose::kStartConfParticipant:
      code = skype_event::kStartCallConfParticipant;
      break;
    case purpose::kConfGrewParticipant:
      code = skype_event::kConfParticipant1604;
      break;
    case purpose::kConfSameParticipant:
      code = skype_event::kConfParticipant1605;
      break;
    default:
      return {};
  }
  // Cutting by length skips the index and its blank: for "1 bob x" the value starts at offset 2
  // and is "bob x".
  return EventOf(code).CallId(id).Value(RestAfter(notice->value, index.size() + 1)).Index(index);
}

// Makes a call a conference leg when its conference id is above zero. The start event also goes
// out for an id of 0 and for a leg already held, so the event alone does not mean that a leg was
// added.
RuleResult ConferenceId(SkypeLink& link, std::string_view text) {
  const auto notice = ReadCallNotice(text, "CONF_ID");
  if (!notice)
    return {};
  const std::string_view id = notice->id;
  const std::string_view conference = notice->value;
  const CallRecord* known = FindCall(link, id);
  if (known == nullptr || known->status >= 0)
    return {};
  if (known->purpose != purpose::kStartConfId)
    return EventOf(skype_event::kCallStatusOther);

  // A leg found again on a later discovery is already registered.
  if (LeadingInt(conference) > 0 && LegIndexOf(link, id) < 0) {
    const int slot = link.conferenceLegCount <= 0 ? 0 : link.conferenceLegCount;
    if (slot >= static_cast<int>(SkypeLink::kConferenceLegSlots)) {
      return EventOf(skype_event::kCallStatusOther);  // more legs than slots: not registered
    }
    CallRecord& record = link.calls[std::string(id)];
    record.isConferenceLeg = 1;
    link.conferenceActive = 1;
    link.conferenceLegs[slot].active = 1;
    link.conferenceLegs[slot].callId = id;
    // The first leg sets both counters to 1 instead of raising them, so an old conferenceLegsSeen
    // does not carry over. The next leg goes to slot 1 and both become 2. A nonzero
    // conferenceLegsSeen also keeps Routing from treating a later leg as the first.
    if (slot == 0) {
      link.conferenceLegCount = 1;
      link.conferenceLegsSeen = 1;
    } else {
      ++link.conferenceLegCount;
      ++link.conferenceLegsSeen;
    }
  }
  return EventOf(skype_event::kStartCallConfId).CallId(id).Value(conference);
}

RuleResult VideoStatus(SkypeLink& link, std::string_view text) {
  const auto notice = ReadCallNotice(text, "VIDEO_STATUS");
  if (!notice)
    return {};
  const int code = PurposeOf(link, notice->id) == purpose::kStartVideoStatus
                       ? skype_event::kVideoStatusAnswer
                       : skype_event::kVideoStatusChanged;
  return CallEvent(link, code, notice->id).Value(notice->value).Video(ReadCallVideo(notice->value));
}

RuleResult VideoSendStatus(SkypeLink& link, std::string_view text) {
  const auto notice = ReadCallNotice(text, "VIDEO_SEND_STATUS");
  if (!notice)
    return {};
  return CallEvent(link, skype_event::kVideoSendStatus, notice->id)
      .Value(notice->value)
      .VideoSend(ReadVideoStream(notice->value));
}

}  // namespace parlino::reply_rules
