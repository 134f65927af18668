// Calls and conferences: placing, answering, holding, ending, their properties and the scripted
// progress of an outgoing call.
#include <cctype>

#include "skype-sim/core/simulator.h"
#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

namespace {

// Moves calls through their statuses, whether a client command, another user or the schedule asks
// for it. PlaceCall creates the legs and ScheduleOutgoing queues their progress; SetCall,
// AlterCall and the scripted actions go through Answer, Hold, Resume and Hangup, which check the
// current status and return false without changing anything if the step does not fit. A step that
// fits ends in SetCallStatus, which keeps the set of active calls and the times in line with the
// status and notifies the client. GetCall reads the result, ended calls included.
constexpr std::size_t kMaxInvitees = 24;
constexpr std::int64_t kVideoStartMs = 500;
constexpr std::int64_t kVideoStopMs = 300;

bool Ringing(const Call& call) {
  return call.status == "RINGING";
}

// A held call counts as talking, so it can be hung up and its video can be stopped or started.
bool Talking(const Call& call) {
  return call.status == "INPROGRESS" || call.status == "ONHOLD";
}

// RINGING also covers an incoming call, so Hangup tests for that case before it uses this.
bool Connecting(const Call& call) {
  return call.status == "UNPLACED" || call.status == "ROUTING" || call.status == "RINGING" ||
         call.status == "EARLYMEDIA";
}

}  // namespace

// Registers a call as active and sends nothing. The status stays at the default of Call: PlaceCall
// announces UNPLACED without setting it, and the first step of ScheduleOutgoing waits for exactly
// that status, so the default must match.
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
  // LatestCallWith, Logout and the noise walk activeCalls, so the set has to change together with
  // the status.
  if (IsActiveCallStatus(status)) {
    state().activeCalls.insert(call.id);
  } else {
    state().activeCalls.erase(call.id);
    call.endedMs = now_;
    call.hold = HoldSide::None;
    // Resetting this also disarms a pending StartVideo or StopVideo step, which acts only if it
    // still finds STARTING or STOPPING.
    call.videoSendStatus = "AVAILABLE";
  }
  // Only the first answer sets the time; a negative value means never answered. Resuming does not
  // restart the clock: answered at 3000 ms, held at 5000, resumed at 9000, the call has a duration
  // of 10 s at 13000.
  if (status == "INPROGRESS" && call.answeredMs < 0) {
    call.answeredMs = now_;
  }
  Emit("CALL " + std::to_string(call.id) + " STATUS " + call.status);
}

// A scripted rule for the handle, stored in lower case, wins over everything else. Without one,
// the partner's presence at the time of the call decides: a user who is OFFLINE or UNKNOWN never
// rings and the call fails after 3000 ms.
CallBehaviour Simulator::BehaviourFor(std::string_view handle) const {
  auto rule = state().callBehaviours.find(AsciiLower(handle));
  if (rule != state().callBehaviours.end()) {
    return rule->second;
  }
  CallBehaviour behaviour;  // rings after 1 s, answered after 3 s
  const User* user = state().FindUser(handle);
  if (user == nullptr || user->presence == "OFFLINE" || user->presence == "UNKNOWN") {
    behaviour.ringMs = -1;
    behaviour.outcome = CallBehaviour::Outcome::Fail;
    behaviour.outcomeMs = 3000;
  }
  return behaviour;
}

// Queues the whole future of an outgoing call at once. The delays all count from the moment of
// placing, not from the previous step. Each step checks the status when it runs, so nothing has to
// be cancelled: if the client hangs up at 2000 ms, an answer due at 3000 finds FINISHED and does
// nothing.
void Simulator::ScheduleOutgoing(int callId, const CallBehaviour& behaviour) {
  // The steps keep the id and look the call up when they run, rather than holding a reference for
  // that long.
  auto find = [this, callId]() -> Call* {
    auto it = state().calls.find(callId);
    return it == state().calls.end() ? nullptr : &it->second;
  };
  std::int64_t placed = now_;
  At(placed + behaviour.routeMs, [this, find] {
    if (Call* call = find(); call && call->status == "UNPLACED") {
      SetCallStatus(*call, "ROUTING");
    }
  });
  // Negative delays mean that the step does not happen. Steps due at the same time run in sequence
  // order, so routing, queued first, comes before ringing.
  if (behaviour.ringMs >= 0) {
    At(placed + behaviour.ringMs, [this, find] {
      if (Call* call = find(); call && call->status == "ROUTING") {
        SetCallStatus(*call, "RINGING");
      }
    });
  }
  // Without an outcome the call stays as it is until one side ends it.
  if (behaviour.outcome != CallBehaviour::Outcome::None) {
    At(placed + behaviour.outcomeMs, [this, find, outcome = behaviour.outcome] {
      Call* call = find();
      // ROUTING is accepted as well because a call with ringMs = -1 goes from there straight to
      // its outcome. UNPLACED is not, so an outcome due before routeMs has no effect.
      if (call == nullptr || (call->status != "ROUTING" && call->status != "RINGING")) {
        return;
      }
      switch (outcome) {
        case CallBehaviour::Outcome::Answer:
          SetCallStatus(*call, "INPROGRESS");
          break;
        case CallBehaviour::Outcome::Refuse:
          SetCallStatus(*call, "REFUSED");
          break;
        case CallBehaviour::Outcome::Miss:
          SetCallStatus(*call, "MISSED");
          break;
        case CallBehaviour::Outcome::Fail:
          SetCallStatus(*call, "FAILED");
          break;
        case CallBehaviour::Outcome::Busy:
          SetCallStatus(*call, "BUSY");
          break;
        case CallBehaviour::Outcome::None:
          break;
      }
    });
  }
  // Hold and Resume check the status themselves, so these steps need just a call that exists. A
  // scripted resume leaves a hold by the client alone.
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
      // Hangup would also accept a call that is still connecting and report REFUSED, so this step
      // asks for an answered call first.
      if (Call* call = find(); call && Talking(*call)) {
        Hangup(*call, true);
      }
    });
  }
}

// Takes an incoming call that rings and nothing else. SetCall relies on the false result to go on
// and try Resume.
bool Simulator::Answer(Call& call) {
  if (!call.incoming() || !Ringing(call)) {
    return false;
  }
  SetCallStatus(call, "INPROGRESS");
  return true;
}

bool Simulator::Hold(Call& call, HoldSide side) {
  if (call.status != "INPROGRESS") {
    return false;
  }
  // The side is remembered because Resume lets only the side that held the call take it back.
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

// The final status depends on the direction, the progress and who ends it. An outgoing call in
// ROUTING becomes FINISHED when the client gives up and REFUSED when the partner declines; once
// talking, either side gives FINISHED. A call that has already ended returns false and keeps its
// status.
bool Simulator::Hangup(Call& call, bool byPartner) {
  if (Talking(call)) {
    SetCallStatus(call, "FINISHED");
  } else if (call.incoming() && Ringing(call)) {
    SetCallStatus(call, byPartner ? "MISSED" : "REFUSED");  // the caller gave up, or we refused
  } else if (!call.incoming() && Connecting(call)) {
    SetCallStatus(call, byPartner ? "REFUSED" : "FINISHED");
  } else {
    return false;
  }
  return true;
}

// Does not check whether video is possible; AlterCall does that first. The step to RUNNING lapses
// if the status has moved on: started at 0 ms and stopped at 100, the video is AVAILABLE at 400,
// and the step due at 500 changes nothing.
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

// Lists the other parties, without the own user. For a conference placed from here these are the
// legs still active, in the order they were named, so numbers shift when a leg ends: with legs
// 101, 102 and 103, participant 1 is 102, and after 102 ends it is 103. Any other call gives its
// partner first and then others, who have no status of their own and count as INPROGRESS.
std::vector<Simulator::Participant> Simulator::Participants(const Call& call) const {
  std::vector<Participant> participants;
  auto conference = state().conferences.find(call.confId);
  if (call.confId != 0 && conference != state().conferences.end()) {
    for (int legId : conference->second) {
      // Ended legs stay listed in the conference, so their calls must stay in the map too: at
      // throws for a missing id.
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
  // Ids come from a rising counter, so walking backwards meets the newest call first. Ended calls
  // are not in this set and are not found.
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
  // An ended call keeps its final duration; a running one is measured up to now_. The division
  // drops the fraction: answered at 4000 ms, it shows 2 s at 6900.
  std::int64_t end = call.endedMs >= 0 ? call.endedMs : now_;
  return (end - call.answeredMs) / 1000;
}

void Simulator::PlaceCall(std::string_view command) {
  Words words(command);  // CALL <handle>[, <handle>...]
  std::vector<std::string> targets;
  std::string_view list = words.After(0);
  // All names are checked before the first call is created, so one bad name refuses the whole
  // command and leaves no partial conference behind.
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
    // Keeps the handle as the user record spells it, not as the client typed it.
    targets.push_back(user->handle);
    if (comma == std::string_view::npos) {
      break;
    }
    list.remove_prefix(comma + 1);
  }
  // Up to 24 names are accepted; the 25th refuses the command.
  if (targets.size() > kMaxInvitees) {
    Error(73, "too many participants");
    return;
  }
  std::vector<int> legs;
  for (const std::string& target : targets) {
    legs.push_back(NewCall("OUTGOING_P2P", target).id);
  }
  if (legs.size() > 1) {
    // The conference takes the id of its first leg: legs 101, 102 and 103 share confId 101. A
    // single call gets no conference id, and Participants takes 0 as none.
    int confId = legs.front();
    for (int id : legs) {
      state().calls.at(id).confId = confId;
    }
    state().conferences[confId] = legs;
  }
  // Only the first leg is announced here, as the answer to the command. The client first hears of
  // the further legs when they reach ROUTING.
  Emit("CALL " + std::to_string(legs.front()) + " STATUS UNPLACED");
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
  // The number is parsed as 64 bits but looked up as int. Comparing it with the key found rejects
  // one that merely wraps to a valid id, such as 4294967397, which would become 101.
  if (found == state().calls.end() || *id != found->first) {
    Error(12, "Unknown call");
    return;
  }
  const Call& call = found->second;
  std::string property = AsciiUpper(words[3]);
  std::string prefix = "CALL " + std::to_string(call.id) + " " + property + " ";
  auto displayName = [this](const std::string& handle) {
    const User* user = state().FindUser(handle);
    return user != nullptr ? user->fullName : std::string();
  };
  if (property == "CONF_PARTICIPANT") {
    std::optional<std::int64_t> k = ParseInteger(words[4]);
    std::vector<Participant> participants = Participants(call);
    // Participant numbers start at 0, so with two participants 0 and 1 are valid and 2 gets error
    // 71, as does a missing number or an extra word.
    if (!k || *k < 0 || *k >= static_cast<std::int64_t>(participants.size()) || words.size() != 5) {
      Error(71, "Invalid conference participant NO");
      return;
    }
    const Participant& p = participants[static_cast<std::size_t>(*k)];
    Emit(prefix + std::to_string(*k) + " " + p.handle + " " + p.type + " " + p.status + " " +
         displayName(p.handle));
    // Must follow the Emit, so that whatever the waiting actions send comes after the answer. The
    // error paths return earlier and leave the triggers waiting.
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
    // startedMs counts from the simulator's start, so it is added to the UNIX time of that start
    // in whole seconds: 2500 ms adds 2.
    value = std::to_string(epochSeconds_ + call.startedMs / 1000);
  } else if (property == "FAILUREREASON") {
    // These properties are known but have no value here, unlike an unknown property, which gets
    // error 13.
    value = call.status == "FAILED" ? "1" : "0";
  } else if (property == "SUBJECT" || property == "PSTN_NUMBER" || property == "PSTN_STATUS") {
    value = "";
  } else {
    Error(13, "Invalid PROP");
    return;
  }
  Emit(prefix + value);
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
    // With a missing or extra word the key is passed as empty, which SendTone refuses with the
    // same error as a wrong key.
    SendTone(call, command, words.size() == 5 ? words[4] : std::string_view{});
    return;
  }
  if (AsciiUpper(words[3]) != "STATUS" || words.size() != 5) {
    Error(21, "Unknown/disallowed call prop");
    return;
  }
  std::string status = AsciiUpper(words[4]);
  auto echo = [&] { Emit("CALL " + std::to_string(call.id) + " STATUS " + call.status); };
  if (status == "ONHOLD") {
    // Asking for the status the call already has is answered by repeating it, without going
    // through SetCallStatus. A call held by the partner stays the partner's, so a following
    // INPROGRESS is refused with error 23.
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
    // The status sent back need not be FINISHED: for an incoming call that still rings, Hangup
    // reports REFUSED.
    if (!Hangup(call, false)) {
      Error(24, "Cannot hangup inactive call");
    }
  } else {
    Error(21, "Unknown/disallowed call prop");
  }
}

// As recorded (transcript G): a tone is taken while the call is being set up and while it runs,
// and echoed with the whole command, "SET" included.
void Simulator::SendTone(const Call& call, std::string_view command, std::string_view key) {
  // The cast matters because isdigit is undefined for negative values, which a plain char outside
  // ASCII can have.
  const bool toneKey = key.size() == 1 && (std::isdigit(static_cast<unsigned char>(key[0])) != 0 ||
                                           key[0] == '*' || key[0] == '#');
  const bool live = call.status == "UNPLACED" || call.status == "ROUTING" ||
                    call.status == "RINGING" || call.status == "INPROGRESS";
  if (!toneKey || !live) {
    Error(21, "Unknown/disallowed call prop");
    return;
  }
  Emit(std::string(TrimBlanks(command)));
}

// Works in two passes: the first decides whether the action is possible, the second performs it.
// In between comes the echo, so the client gets the reply to its command before the status notices
// the action causes.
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
  // The tests below repeat the conditions of Answer, Hold, Resume and Hangup, whose results are
  // ignored further down. They must change together, or an action could be echoed without taking
  // place.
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
    // Video that is already starting or running gets the echo alone, so no second step to RUNNING
    // is queued. Stopping works the same way when nothing is being sent.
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
    // Unknown actions have returned above, so what is left here is HANGUP or END.
    Hangup(call, false);
  }
}

}  // namespace parlino::skypesim
