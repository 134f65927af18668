// Calls and conferences: placing, answering, holding, ending, their properties and the scripted
// progress of an outgoing call.
#include <utility>

#include "skype-sim/core/simulator.h"
#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

namespace {

constexpr std::size_t kMaxInvitees = 24;
constexpr std::int64_t kVideoStartMs = 500;
constexpr std::int64_t kVideoStopMs = 300;
constexpr std::int64_t kRepeatedRingingMs = 2000;  // an incoming call's RINGING told again
constexpr std::int64_t kUnreachableFailsMs = 500;  // a callee who cannot be reached
constexpr std::int64_t kAutomaticAnswerMs = 500;   // at the latest, when nobody asks before
constexpr int kReasonMisc = 1;
constexpr int kReasonOffline = 3;

bool Ringing(const Call& call) {
  return call.status == "RINGING";
}

bool Talking(const Call& call) {
  return call.status == "INPROGRESS" || call.status == "ONHOLD";
}

std::string CallPrefix(const Call& call) {
  return "CALL " + std::to_string(call.id) + " ";
}

bool Connecting(const Call& call) {
  return call.status == "UNPLACED" || call.status == "ROUTING" || call.status == "RINGING" ||
         call.status == "EARLYMEDIA";
}

}  // namespace

Call& Simulator::NewCall(std::string_view type, std::string_view partner) {
  int id = nextId_++;
  Call& call = state().calls[id];
  call.id = id;
  call.type = std::string(type);
  call.partner = std::string(partner);
  call.videoStatus = state().defaultVideoStatus;
  call.startedMs = now_;
  state().activeCalls.insert(id);
  return call;
}

void Simulator::SetCallStatus(Call& call, std::string_view status) {
  call.status = std::string(status);
  const bool firstAnswer = status == "INPROGRESS" && call.answeredMs < 0;
  if (IsActiveCallStatus(status)) {
    state().activeCalls.insert(call.id);
  } else {
    state().activeCalls.erase(call.id);
    call.endedMs = now_;
    call.hold = HoldSide::None;
    call.videoSendStatus = "AVAILABLE";
    if (state().habits.callNotices && call.answeredMs >= 0 &&
        DurationSeconds(call) != call.durationShown) {
      Emit(CallPrefix(call) + "DURATION " + std::to_string(DurationSeconds(call)));
    }
  }
  if (firstAnswer) {
    call.answeredMs = now_;
  }
  if (status == "RINGING" && call.incoming() && state().habits.callNotices) {
    Emit(CallPrefix(call) + "CONF_ID " + std::to_string(call.confId));
  }
  EmitStatus(call, state().StatusRepeats(status));
  if (firstAnswer && state().habits.callNotices) {
    if (call.videoStatus != "VIDEO_NONE" && call.videoStatus != "NOT_AVAILABLE") {
      Emit(CallPrefix(call) + "VIDEO_SEND_STATUS " + call.videoSendStatus);
      Emit(CallPrefix(call) + "VIDEO_STATUS " + call.videoStatus);
    }
    ScheduleDurationNotice(call.id, 1);
  }
}

void Simulator::EmitStatus(const Call& call, int times) {
  const std::string text = CallPrefix(call) + "STATUS " + call.status;
  if (!(call.incoming() && call.status == "RINGING")) {
    for (int i = 0; i < times; ++i) {
      Emit(text);
    }
    return;
  }
  Emit(text);
  for (int i = 1; i < times; ++i) {  // Skype tells again, a moment later, that it still rings
    At(now_ + i * kRepeatedRingingMs, [this, id = call.id, text] {
      if (state().calls.at(id).status == "RINGING") {
        Emit(text);
      }
    });
  }
}

void Simulator::ScheduleDurationNotice(int callId, std::int64_t second) {
  At(state().calls.at(callId).answeredMs + second * 1000, [this, callId, second] {
    Call& call = state().calls.at(callId);
    if (!IsActiveCallStatus(call.status)) {
      return;
    }
    call.durationShown = second;
    Emit(CallPrefix(call) + "DURATION " + std::to_string(second));
    ScheduleDurationNotice(callId, second + 1);
  });
}

void Simulator::Fail(Call& call, int reason, bool tellReason) {
  call.failureReason = reason;
  if (tellReason || state().habits.callNotices) {
    Emit(CallPrefix(call) + "FAILUREREASON " + std::to_string(reason));  // before FAILED
  }
  SetCallStatus(call, "FAILED");
}

CallBehaviour Simulator::BehaviourFor(std::string_view handle) const {
  auto rule = state().callBehaviours.find(AsciiLower(handle));
  if (rule != state().callBehaviours.end()) {
    return rule->second;
  }
  CallBehaviour behaviour;  // rings after 1 s, answered after 3 s
  const User* user = state().FindUser(handle);
  if (user == nullptr || user->presence == "OFFLINE" || user->presence == "UNKNOWN") {
    behaviour.ringMs = -1;
    if (state().habits.unplacedFailures) {
      behaviour.outcome = CallBehaviour::Outcome::Unreachable;
      behaviour.outcomeMs = kUnreachableFailsMs;
    } else {
      behaviour.outcome = CallBehaviour::Outcome::Fail;
      behaviour.outcomeMs = 3000;
    }
  }
  return behaviour;
}

void Simulator::ScheduleOutgoing(int callId, const CallBehaviour& behaviour) {
  auto find = [this, callId]() -> Call* {
    auto it = state().calls.find(callId);
    return it == state().calls.end() ? nullptr : &it->second;
  };
  std::int64_t placed = now_;
  if (behaviour.outcome != CallBehaviour::Outcome::Unreachable) {
    At(placed + behaviour.routeMs, [this, find] {
      Call* call = find();
      if (call && call->status == "UNPLACED") {
        SetCallStatus(*call, "ROUTING");
      } else if (call && call->status == "ROUTING" && std::exchange(call->routingAnswered, false)) {
        EmitStatus(*call, state().StatusRepeats("ROUTING") - 1);  // the answer told it once
      }
    });
  }
  if (behaviour.ringMs >= 0) {
    At(placed + behaviour.ringMs, [this, find] {
      if (Call* call = find(); call && call->status == "ROUTING") {
        SetCallStatus(*call, "RINGING");
      }
    });
  }
  if (behaviour.outcome != CallBehaviour::Outcome::None) {
    ScheduleOutcome(callId, placed + behaviour.outcomeMs, behaviour.outcome);
  }
  if (behaviour.holdMs >= 0) {
    At(placed + behaviour.holdMs, [this, find] {
      if (Call* call = find()) {
        Hold(*call, HoldSide::Remote);
      }
    });
  }
  if (behaviour.resumeMs >= 0) {
    At(placed + behaviour.resumeMs, [this, find] {
      if (Call* call = find()) {
        Resume(*call, HoldSide::Remote);
      }
    });
  }
  if (behaviour.hangupMs >= 0) {
    At(placed + behaviour.hangupMs, [this, find] {
      if (Call* call = find(); call && Talking(*call)) {
        Hangup(*call, true);
      }
    });
  }
}

void Simulator::ScheduleOutcome(int callId, std::int64_t dueMs, CallBehaviour::Outcome outcome) {
  At(dueMs, [this, callId, outcome] {
    Call& call = state().calls.at(callId);
    if (outcome == CallBehaviour::Outcome::Unreachable) {
      if (call.status == "UNPLACED") {
        const User* callee = state().FindUser(call.partner);
        const bool away =
            callee == nullptr || callee->presence == "OFFLINE" || callee->presence == "UNKNOWN";
        Fail(call, away ? kReasonOffline : kReasonMisc, true);
      }
      return;
    }
    if (call.status != "ROUTING" && call.status != "RINGING") {
      return;
    }
    switch (outcome) {
      case CallBehaviour::Outcome::Answer:
        SetCallStatus(call, "INPROGRESS");
        break;
      case CallBehaviour::Outcome::Refuse:
        SetCallStatus(call, "REFUSED");
        break;
      case CallBehaviour::Outcome::Miss:
        SetCallStatus(call, "MISSED");
        break;
      case CallBehaviour::Outcome::Fail: {
        const User* callee = state().FindUser(call.partner);
        Fail(call,
             callee != nullptr && callee->presence == "OFFLINE" ? kReasonOffline : kReasonMisc,
             false);
        break;
      }
      case CallBehaviour::Outcome::Busy:
        SetCallStatus(call, "BUSY");
        break;
      case CallBehaviour::Outcome::Unreachable:
      case CallBehaviour::Outcome::None:
        break;
    }
  });
}

bool Simulator::Answer(Call& call) {
  if (!call.incoming() || !Ringing(call)) {
    return false;
  }
  SetCallStatus(call, "INPROGRESS");
  return true;
}

void Simulator::AnswerHere(Call& call) {
  if (state().habits.skypeHolds) {
    std::vector<int> active(state().activeCalls.begin(), state().activeCalls.end());
    for (int id : active) {
      if (id != call.id) {
        Hold(state().calls.at(id), HoldSide::Local);  // Skype holds what was in progress
      }
    }
  }
  Answer(call);
}

void Simulator::RingIn(Call& call, std::int64_t ringingMs) {
  call.answerAtOnce = state().autoAnswer;
  SetCallStatus(call, "RINGING");
  if (call.answerAtOnce) {
    At(now_ + kAutomaticAnswerMs, [this, id = call.id] {
      Call& ringing = state().calls.at(id);
      if (ringing.status == "RINGING") {
        AnswerHere(ringing);
      }
    });
  }
  At(now_ + ringingMs, [this, id = call.id] {
    Call& ringing = state().calls.at(id);
    if (ringing.status == "RINGING") {
      SetCallStatus(ringing, "MISSED");  // the caller gave up
    }
  });
}

std::string Simulator::CallFromSkype(const User& callee) {
  if (state().IsOwn(callee.handle)) {
    return "the own user cannot be called";
  }
  Call& call = NewCall("OUTGOING_P2P", callee.handle);
  const CallBehaviour behaviour = BehaviourFor(callee.handle);
  if (behaviour.outcome == CallBehaviour::Outcome::Unreachable) {
    EmitStatus(call, 1);  // UNPLACED, and the failure follows
  } else {
    SetCallStatus(call, "ROUTING");  // with nothing asked for: Skype's window placed it
  }
  ScheduleOutgoing(call.id, behaviour);
  return {};
}

void Simulator::SetDtmf(Call& call, std::string_view command) {
  Words words(command);  // SET CALL <id> DTMF <digit>: answered with the whole command
  const std::string digit = AsciiUpper(words[4]);
  if (words.size() != 5 || digit.size() != 1 ||
      std::string_view("0123456789#*").find(digit[0]) == std::string_view::npos) {
    Error(21, "Unknown/disallowed call prop");
  } else if (!IsActiveCallStatus(call.status)) {
    Error(24, "Cannot send DTMF to inactive call");
  } else {
    Emit("SET " + CallPrefix(call) + "DTMF " + digit);
  }
}

bool Simulator::Hold(Call& call, HoldSide side) {
  if (call.status != "INPROGRESS") {
    return false;
  }
  call.hold = side;
  SetCallStatus(call, "ONHOLD");
  return true;
}

bool Simulator::Resume(Call& call, HoldSide side) {
  if (call.status != "ONHOLD" || call.hold != side) {
    return false;
  }
  call.hold = HoldSide::None;
  SetCallStatus(call, "INPROGRESS");
  return true;
}

bool Simulator::Hangup(Call& call, bool byPartner) {
  if (Talking(call)) {
    SetCallStatus(call, "FINISHED");
  } else if (call.incoming() && Ringing(call)) {
    SetCallStatus(call, byPartner ? "MISSED" : "REFUSED");  // the caller gave up, or we refused
  } else if (!call.incoming() && Connecting(call)) {
    SetCallStatus(call, byPartner ? "REFUSED" : state().cancelledCalls ? "CANCELLED" : "FINISHED");
  } else {
    return false;
  }
  return true;
}

void Simulator::StartVideo(Call& call) {
  std::string prefix = "CALL " + std::to_string(call.id) + " VIDEO_SEND_STATUS ";
  call.videoSendStatus = "STARTING";
  Emit(prefix + call.videoSendStatus);
  At(now_ + kVideoStartMs, [this, id = call.id, prefix] {
    auto it = state().calls.find(id);
    if (it != state().calls.end() && it->second.videoSendStatus == "STARTING") {
      it->second.videoSendStatus = "RUNNING";
      Emit(prefix + "RUNNING");
    }
  });
}

void Simulator::StopVideo(Call& call) {
  std::string prefix = "CALL " + std::to_string(call.id) + " VIDEO_SEND_STATUS ";
  call.videoSendStatus = "STOPPING";
  Emit(prefix + call.videoSendStatus);
  At(now_ + kVideoStopMs, [this, id = call.id, prefix] {
    auto it = state().calls.find(id);
    if (it != state().calls.end() && it->second.videoSendStatus == "STOPPING") {
      it->second.videoSendStatus = "AVAILABLE";
      Emit(prefix + "AVAILABLE");
    }
  });
}

std::vector<Simulator::Participant> Simulator::Participants(const Call& call) const {
  std::vector<Participant> participants;
  auto conference = state().conferences.find(call.confId);
  if (call.confId != 0 && conference != state().conferences.end()) {
    for (int legId : conference->second) {
      const Call& leg = state().calls.at(legId);
      if (IsActiveCallStatus(leg.status)) {
        participants.push_back({leg.partner, leg.type, leg.status});
      }
    }
    return participants;
  }
  participants.push_back({call.partner, call.type, call.status});
  for (const std::string& other : call.others) {
    participants.push_back({other, "INCOMING_P2P", "INPROGRESS"});
  }
  return participants;
}

Call* Simulator::LatestCallWith(std::string_view handle) {
  for (auto it = state().activeCalls.rbegin(); it != state().activeCalls.rend(); ++it) {
    Call& call = state().calls.at(*it);
    if (EqualsNoCase(call.partner, handle)) {
      return &call;
    }
  }
  return nullptr;
}

std::int64_t Simulator::DurationSeconds(const Call& call) const {
  if (call.answeredMs < 0) {
    return 0;
  }
  std::int64_t end = call.endedMs >= 0 ? call.endedMs : now_;
  return (end - call.answeredMs) / 1000;
}

void Simulator::PlaceCall(std::string_view command) {
  Words words(command);  // CALL <handle>[, <handle>...]
  std::vector<std::string> targets;
  std::string_view list = words.After(0);
  while (true) {
    std::size_t comma = list.find(',');
    std::string_view target = TrimBlanks(list.substr(0, comma));
    if (!IsValidHandle(target) || state().IsOwn(target)) {
      Error(34, "Invalid user handle");
      return;
    }
    const User* user = state().FindUser(target);
    if (user == nullptr) {
      Error(92, "CALL: Unrecognised identity");  // as Skype answers a name nobody has
      return;
    }
    targets.push_back(user->handle);
    if (comma == std::string_view::npos) {
      break;
    }
    list.remove_prefix(comma + 1);
  }
  if (targets.size() > kMaxInvitees) {
    Error(73, "too many participants");
    return;
  }
  std::vector<int> legs;
  for (const std::string& target : targets) {
    legs.push_back(NewCall("OUTGOING_P2P", target).id);
  }
  if (legs.size() > 1) {
    int confId = legs.front();
    for (int id : legs) {
      state().calls.at(id).confId = confId;
    }
    state().conferences[confId] = legs;
  }
  if (state().routingAnswersCall) {  // Skype 2.5 answered with the first notice itself
    for (int id : legs) {
      Call& leg = state().calls.at(id);
      leg.status = "ROUTING";
      leg.routingAnswered = true;
    }
  }
  Emit("CALL " + std::to_string(legs.front()) + " STATUS " + state().calls.at(legs.front()).status);
  for (std::size_t i = 0; i < legs.size(); ++i) {
    ScheduleOutgoing(legs[i], BehaviourFor(targets[i]));
  }
}

void Simulator::GetCall(std::string_view command) {
  Words words(command);  // GET CALL <id> <property> [<participant number>]
  std::optional<std::int64_t> id = ParseInteger(words[2]);
  if (!id) {
    Error(11, "Invalid call id");
    return;
  }
  auto found = state().calls.find(static_cast<int>(*id));
  if (found == state().calls.end() || *id != found->first) {
    Error(12, "Unknown call");
    return;
  }
  Call& call = found->second;
  if (call.answerAtOnce && Ringing(call)) {
    AnswerHere(call);  // Skype's automatic answering was quicker than the question
  }
  std::string property = AsciiUpper(words[3]);
  std::string prefix = "CALL " + std::to_string(call.id) + " " + property + " ";
  auto displayName = [this](const std::string& handle) {
    const User* user = state().FindUser(handle);
    return user != nullptr ? user->fullName : std::string();
  };
  if (property == "CONF_PARTICIPANT") {
    std::optional<std::int64_t> k = ParseInteger(words[4]);
    std::vector<Participant> participants = Participants(call);
    if (!k || *k < 0 || *k >= static_cast<std::int64_t>(participants.size()) || words.size() != 5) {
      Error(71, "Invalid conference participant NO");
      return;
    }
    const Participant& p = participants[static_cast<std::size_t>(*k)];
    Emit(prefix + std::to_string(*k) + " " + p.handle + " " + p.type + " " + p.status + " " +
         displayName(p.handle));
    RunAfterReply(property);
    return;
  }
  if (words.size() != 4) {
    Error(13, "Invalid PROP");
    return;
  }
  std::string value;
  if (property == "STATUS") {
    value = call.status;
  } else if (property == "TYPE") {
    value = call.type;
  } else if (property == "PARTNER_HANDLE") {
    value = call.partner;
  } else if (property == "PARTNER_DISPNAME") {
    value = displayName(call.partner);
  } else if (property == "CONF_ID") {
    value = std::to_string(call.confId);
  } else if (property == "CONF_PARTICIPANTS_COUNT") {
    value = std::to_string(Participants(call).size());
  } else if (property == "VIDEO_STATUS") {
    value = call.videoStatus;
  } else if (property == "VIDEO_SEND_STATUS") {
    value = call.videoSendStatus;
  } else if (property == "VIDEO_RECEIVE_STATUS") {
    value = "AVAILABLE";
  } else if (property == "DURATION") {
    value = std::to_string(DurationSeconds(call));
  } else if (property == "TIMESTAMP") {
    value = std::to_string(epochSeconds_ + call.startedMs / 1000);
  } else if (property == "FAILUREREASON") {
    value = std::to_string(call.failureReason);
  } else if (property == "SUBJECT" || property == "PSTN_NUMBER" || property == "PSTN_STATUS") {
    value = "";
  } else {
    Error(13, "Invalid PROP");
    return;
  }
  Emit(prefix + value);
  if (property == "CONF_PARTICIPANTS_COUNT" && state().habits.participantErrors &&
      call.incoming() && call.others.size() >= 2 && !call.participantLeft) {
    call.participantLeft = true;
    call.others.pop_back();  // leaves now: the question about them is answered with an ERROR
  }
  RunAfterReply(property);
}

void Simulator::SetCall(std::string_view command) {
  Words words(command);  // SET CALL <id> STATUS <ONHOLD|INPROGRESS|FINISHED>
  std::optional<std::int64_t> id = ParseInteger(words[2]);
  if (!id) {
    Error(19, "Invalid call id");
    return;
  }
  auto found = state().calls.find(static_cast<int>(*id));
  if (found == state().calls.end() || *id != found->first) {
    Error(20, "Unknown call");
    return;
  }
  Call& call = found->second;
  if (AsciiUpper(words[3]) == "DTMF") {
    SetDtmf(call, command);
    return;
  }
  if (AsciiUpper(words[3]) != "STATUS" || words.size() != 5) {
    Error(21, "Unknown/disallowed call prop");
    return;
  }
  std::string status = AsciiUpper(words[4]);
  auto echo = [&] { EmitStatus(call, 1); };
  if (status == "ONHOLD") {
    if (call.status == "ONHOLD") {
      echo();
    } else if (!Hold(call, HoldSide::Local)) {
      Error(22, "Cannot hold this call at the moment");
    }
  } else if (status == "INPROGRESS") {
    if (call.status == "INPROGRESS") {
      echo();
    } else if (!Answer(call) && !Resume(call, HoldSide::Local)) {
      Error(23, "Cannot resume this call at the moment");
    }
  } else if (status == "FINISHED") {
    if (!Hangup(call, false)) {
      Error(24, "Cannot hangup inactive call");
    }
  } else {
    Error(21, "Unknown/disallowed call prop");
  }
}

void Simulator::AlterCall(std::string_view command) {
  Words words(command);  // ALTER CALL <id> <action>
  if (words.size() < 2) {
    Error(526, "ALTER: no object type given");
    return;
  }
  if (AsciiUpper(words[1]) != "CALL") {
    Error(527, "ALTER: unknown object type given");
    return;
  }
  std::optional<std::int64_t> id = ParseInteger(words[2]);
  if (!id) {
    Error(555, "CALL: No proper call ID given");
    return;
  }
  auto found = state().calls.find(static_cast<int>(*id));
  if (found == state().calls.end() || *id != found->first) {
    Error(556, "CALL: Invalid call ID given");
    return;
  }
  Call& call = found->second;
  std::string action = AsciiUpper(words[3]);
  std::string echo = "ALTER CALL " + std::to_string(call.id) + " " + action;
  bool sendable =
      call.videoStatus == "VIDEO_SEND_ENABLED" || call.videoStatus == "VIDEO_BOTH_ENABLED";
  bool possible = false;
  if (action == "START_VIDEO_SEND") {
    possible = Talking(call) && sendable;
  } else if (action == "STOP_VIDEO_SEND") {
    possible = Talking(call);
  } else if (action == "ANSWER") {
    possible = call.incoming() && Ringing(call);
  } else if (action == "HOLD") {
    possible = call.status == "INPROGRESS";
  } else if (action == "RESUME") {
    possible = call.status == "ONHOLD" && call.hold == HoldSide::Local;
  } else if (action == "HANGUP" || action == "END") {
    possible = Talking(call) || Connecting(call);
  } else {
    Error(560, "CALL: Unknown action");
    return;
  }
  if (!possible) {
    Error(559, "CALL: Action failed");
    return;
  }
  Emit(echo);
  if (action == "START_VIDEO_SEND") {
    if (call.videoSendStatus != "RUNNING" && call.videoSendStatus != "STARTING") {
      StartVideo(call);
    }
  } else if (action == "STOP_VIDEO_SEND") {
    if (call.videoSendStatus == "RUNNING" || call.videoSendStatus == "STARTING") {
      StopVideo(call);
    }
  } else if (action == "ANSWER") {
    Answer(call);
  } else if (action == "HOLD") {
    Hold(call, HoldSide::Local);
  } else if (action == "RESUME") {
    Resume(call, HoldSide::Local);
  } else {
    Hangup(call, false);
  }
}

}  // namespace parlino::skypesim
