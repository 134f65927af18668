#include "skype-sim/core/simulator.h"

#include <ostream>
#include <utility>

#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

namespace {

constexpr std::string_view kSkypeVersion = "3.8.0.188";
constexpr std::int64_t kLateCallAnswerMs = 100;  // habit late-call-answers

}  // namespace

Simulator::Simulator(Scenario scenario, std::int64_t epochSeconds)
    : scenario_(std::move(scenario)), epochSeconds_(epochSeconds) {
  // The live values start as copies. OnDiscover and OnCommand read these members, not the fields
  // in scenario_.
  attachStatus_ = scenario_.attachStatus;
  noise_ = scenario_.noise;
}

// The sequence number breaks ties: a priority queue does not keep insertion order, so without it
// two steps due at the same millisecond could run in either order.
void Simulator::At(std::int64_t dueMs, std::function<void()> run) {
  schedule_.push({dueMs, sequence_++, std::move(run)});
}

void Simulator::Emit(std::string text) {
  EmitAsIs(Spelled(std::move(text)));
}

void Simulator::EmitAsIs(std::string text) {
  if (!attached_ || out_ == nullptr) {
    return;  // nobody to tell; the world has changed all the same
  }
  Record("<- ", text);
  out_->push_back({SimAction::Kind::SendText, std::move(text), 0});
}

std::string Simulator::Spelled(std::string text) const {
  for (const std::string_view object : {"MESSAGE ", "CHATMESSAGE "}) {
    if (text.starts_with(object) && habits_.messageObject + ' ' != object) {
      text = habits_.messageObject + ' ' + text.substr(object.size());
      break;
    }
  }
  // "USER bob HOMEPAGE ", "PROFILE PHONE_HOME ", "CHAT #a ADDER ": an empty value.
  if (!habits_.emptyValueBlank && text.ends_with(' ')) {
    const std::size_t words = Words(text).size();
    const bool withId = text.starts_with("USER ") || text.starts_with("CHAT ") ||
                        text.starts_with(habits_.messageObject + ' ');
    if ((withId && words == 3) || (text.starts_with("PROFILE ") && words == 2)) {
      text.pop_back();
    }
  }
  return text;
}

void Simulator::ReleaseHeld() {
  if (out_ == nullptr || held_.empty()) {
    return;
  }
  for (SimAction& action : held_) {
    out_->push_back(std::move(action));
  }
  held_.clear();
}

void Simulator::NoteReturned(std::string_view text, std::int64_t nowMs) {
  if (log_ != nullptr) {
    *log_ << nowMs << "\tRETURNED " << EscapeForLog(text) << std::endl;
  }
}

// Takes the caller's nowMs rather than now_, because these notes arrive outside the calls that set
// now_.
void Simulator::NoteLost(std::string_view what, std::string_view text, std::int64_t nowMs) {
  if (log_ != nullptr) {
    *log_ << nowMs << '\t' << what << ' ' << EscapeForLog(text) << std::endl;
  }
  if (trace_ != nullptr) {
    *trace_ << nowMs << '\t' << what << ' ' << EscapeForLog(text) << std::endl;
  }
}

void Simulator::NoteNotDelivered(std::string_view text, std::int64_t nowMs) {
  NoteLost("NOT DELIVERED", text, nowMs);
}

void Simulator::NoteNotHeard(std::string_view text, std::int64_t nowMs) {
  NoteLost("NOT HEARD", text, nowMs);
}

void Simulator::NoteNotTaken(std::string_view text, std::int64_t nowMs) {
  NoteLost("NOT TAKEN", text, nowMs);
}

void Simulator::NoteFlood(std::size_t count, std::int64_t micros, std::int64_t nowMs) {
  if (log_ != nullptr) {
    *log_ << nowMs << "\tFLOOD " << count << ' ' << micros << std::endl;
  }
}

void Simulator::Error(int code, std::string_view text) {
  Emit("ERROR " + std::to_string(code) + " " + std::string(text));
}

void Simulator::Record(std::string_view prefix, std::string_view text) {
  if (trace_ != nullptr) {
    *trace_ << now_ << '\t' << prefix << EscapeForLog(text) << std::endl;
  }
}

void Simulator::StartScript() {
  // A client that discovers again, or attaches after a detach, does not restart the script.
  if (scriptStarted_) {
    return;
  }
  scriptStarted_ = true;
  for (const TimedAction& timed : scenario_.script) {
    Action action = timed.action;
    // Times count from this attach: with now_ at 4000, an action with atMs 2500 is due at 6500.
    // Even an action at 0 waits for the next Tick.
    At(now_ + timed.atMs, [this, action] { RunAction(action); });
  }
  if (noise_) {
    std::uint64_t generation = ++noiseGeneration_;
    // The generation is captured by value, so this tick keeps its own number when noiseGeneration_
    // moves on.
    At(now_ + 1000, [this, generation] { NoiseTick(generation); });
  }
}

SimActions Simulator::OnDiscover(std::int64_t nowMs) {
  SimActions actions;
  out_ = &actions;
  now_ = nowMs;
  discovered_ = true;
  int status = loggedOut_ ? 3 : attachStatus_;
  if (status == 0 && habits_.permissionAfterMs > 0 && !permissionAsked_) {
    // Skype asks its user whether this program may use it; the user allows it a moment later.
    permissionAsked_ = true;
    Record("DISCOVER, attach status ", "1");
    actions.push_back({SimAction::Kind::SignalAttach, {}, 1});
    At(now_ + habits_.permissionAfterMs, [this] {
      if (loggedOut_ || attachStatus_ != 0) {
        return;
      }
      out_->push_back({SimAction::Kind::SignalAttach, {}, 0});
      attached_ = true;
      StartScript();
    });
    out_ = nullptr;
    return actions;
  }
  Record("DISCOVER, attach status ", std::to_string(status));
  actions.push_back({SimAction::Kind::SignalAttach, {}, status});
  attached_ = status == 0;
  if (attached_) {
    StartScript();
  }
  out_ = nullptr;
  return actions;
}

SimActions Simulator::OnCommand(std::string_view command, std::int64_t nowMs) {
  SimActions actions;
  out_ = &actions;
  now_ = nowMs;
  if (log_ != nullptr) {
    *log_ << nowMs << '\t' << EscapeForLog(command) << std::endl;
  }
  Record("-> ", command);
  const std::string lowered = AsciiLower(command);
  for (const std::string& prefix : dropped_) {
    if (lowered.starts_with(prefix)) {
      out_ = nullptr;
      return actions;  // lost on its way: no reply at all
    }
  }
  if (state().habits.lateCallAnswers && AsciiUpper(Words(command)[0]) == "CALL") {
    At(now_ + kLateCallAnswerMs, [this, text = std::string(command)] { Answer(text); });
    out_ = nullptr;
    return actions;  // answered from the timer, after the client's call returned
  }
  for (const auto& [prefix, delayMs] : slowed_) {
    if (lowered.starts_with(prefix)) {
      // Skype takes its time (a user search, a user who is not a contact): the answer comes
      // from the timer, after the client's call returned.
      At(now_ + delayMs, [this, text = std::string(command)] { Answer(text); });
      out_ = nullptr;
      return actions;
    }
  }
  if (noise_ && (++noisyReplies_ % 3) == 0) {
    EmitNoise();  // real Skype slips unrelated notices in between a request and its reply
  }
  // The answers held back go out inside this command's send, before its own.
  ReleaseHeld();
  const std::size_t before = actions.size();
  Answer(command);
  if (habits_.lateAnswers && actions.size() > before) {
    for (std::size_t i = before; i < actions.size(); ++i) {
      held_.push_back(std::move(actions[i]));
    }
    actions.resize(before);
    At(now_, [this] { ReleaseHeld(); });  // else from the timer, after the send returned
  }
  out_ = nullptr;
  return actions;
}

bool Simulator::OnControl(std::string_view line, std::int64_t nowMs, SimActions& actions,
                          std::string& error) {
  // Actions are appended to the caller's list, which is not cleared first.
  out_ = &actions;
  now_ = nowMs;
  if (log_ != nullptr) {
    *log_ << nowMs << "\tCONTROL " << EscapeForLog(line) << std::endl;
  }
  Record("CONTROL ", line);
  error.clear();
  std::string_view trimmed = TrimBlanks(line);
  Words words(trimmed);
  LineKind kind = ClassifyLine(trimmed);
  if (kind == LineKind::Blank) {
    error = "empty control command";
  } else if (kind == LineKind::Timed) {
    std::optional<std::int64_t> ms = ParseDurationMs(words[1]);
    std::optional<Action> action;
    if (!ms || words.size() < 3) {
      error = "usage: at <seconds> <action>";
    } else if ((action = ParseAction(words.RestFrom(2), state(), error))) {
      // Here the time counts from now, not from the first attach: "at" with 2 seconds, received at
      // 5000, is due at 7000. The line is accepted once it parses, so what RunAction returns later
      // does not reach the caller.
      At(now_ + *ms, [this, action = *action] { RunAction(action); });
    }
  } else if (std::optional<Action> action = ParseAction(trimmed, state(), error)) {
    error = RunAction(*action);
  } else if (kind == LineKind::Fact) {
    // ParseAction was tried first and left its own error for this line; ApplyFact's result
    // replaces it, empty on success. For an unknown line that earlier error stands and is
    // returned.
    error = ApplyFact(trimmed, scenario_);
  }
  if (!error.empty() && log_ != nullptr) {
    *log_ << nowMs << "\tCONTROL ERROR " << EscapeForLog(error) << std::endl;
  }
  out_ = nullptr;
  return error.empty();
}

SimActions Simulator::Tick(std::int64_t nowMs) {
  SimActions actions;
  out_ = &actions;
  ReleaseHeld();  // before anything that happened after them
  while (!schedule_.empty() && schedule_.top().dueMs <= nowMs) {
    Scheduled next = schedule_.top();
    schedule_.pop();
    now_ = next.dueMs;  // steps scheduled from here keep their spacing even when ticks are late
    next.run();
  }
  now_ = nowMs;
  out_ = nullptr;
  return actions;
}

// The time can already be past when ticks are late; the next Tick then runs that step.
std::optional<std::int64_t> Simulator::NextDueMs() const {
  if (schedule_.empty()) {
    return std::nullopt;
  }
  return schedule_.top().dueMs;
}

void Simulator::Answer(std::string_view command) {
  if (!beforeAnswer_.empty()) {
    RunTriggered(beforeAnswer_, AsciiUpper(Words(command)[0]));
  }
  const std::string lowered = AsciiLower(command);
  for (const std::string& prefix : refused_) {
    if (lowered.starts_with(prefix)) {
      Refuse(command);
      return;
    }
  }
  Dispatch(command);
}

// Uses the same codes and texts as the unknown-command paths in HandleGet, HandleSet and Dispatch,
// so the client cannot tell a scripted refusal from a real one. A refused PING gives "ERROR 2
// Unknown command".
void Simulator::Refuse(std::string_view command) {
  const std::string keyword = AsciiUpper(Words(command)[0]);
  if (keyword == "GET") {
    Error(7, "GET: invalid WHAT");
  } else if (keyword == "SET") {
    Error(18, "SET: invalid WHAT");
  } else {
    Error(2, "Unknown command");
  }
}

void Simulator::Dispatch(std::string_view command) {
  Words words(command);
  // Upper-cased only for matching; handlers get the command as the client wrote it.
  std::string keyword = AsciiUpper(words[0]);
  if (keyword.empty()) {
    Error(1, "General syntax error");
  } else if (keyword == "PING") {
    Emit("PONG");
  } else if (keyword == "GET") {
    HandleGet(command);
  } else if (keyword == "SET") {
    HandleSet(command);
  } else if (keyword == "SEARCH") {
    HandleSearch(command);
  } else if (keyword == "CALL") {
    PlaceCall(command);
  } else if (keyword == "ALTER") {
    AlterCall(command);
  } else if (keyword == "CHAT") {
    CreateChat(command);
  } else if (keyword == "CHATMESSAGE") {
    SendChatMessage(command);
  } else if (keyword == "OPEN") {
    if (words.size() < 2) {
      Error(69, "Invalid open what");
    } else {
      Emit(std::string(TrimBlanks(command)));  // Skype opens its own window and echoes
    }
  } else if (keyword == "PROTOCOL") {
    Emit("PROTOCOL 1");  // the only protocol whose texts this simulator speaks
  } else {
    Error(2, "Unknown command");
  }
}

void Simulator::HandleGet(std::string_view command) {
  Words words(command);
  std::string what = AsciiUpper(words[1]);
  if (what == "CURRENTUSERHANDLE") {
    Emit("CURRENTUSERHANDLE " + state().ownHandle());
  } else if (what == "USERSTATUS") {
    Emit("USERSTATUS " + state().ownStatus);
  } else if (what == "MUTE") {
    Emit(state().muted ? "MUTE ON" : "MUTE OFF");
  } else if (what == "CONNSTATUS") {
    Emit(state().ownStatus == "OFFLINE" ? "CONNSTATUS OFFLINE" : "CONNSTATUS ONLINE");
  } else if (what == "SKYPEVERSION") {
    Emit("SKYPEVERSION " + std::string(kSkypeVersion));
  } else if (what == "USER") {
    GetUser(command);
  } else if (what == "PROFILE") {
    GetProfile(command);
  } else if (what == "CALL") {
    GetCall(command);
  } else if (what == "CHAT") {
    GetChat(command);
  } else if (what == "CHATMESSAGE" || what == "MESSAGE") {
    GetChatMessage(command);
  } else {
    Error(7, "GET: invalid WHAT");
  }
}

void Simulator::HandleSet(std::string_view command) {
  Words words(command);
  std::string what = AsciiUpper(words[1]);
  if (what == "USERSTATUS") {
    SetUserStatus(words.size() == 3 ? words[2] : std::string_view{});
  } else if (what == "USER") {
    SetUser(command);
  } else if (what == "PROFILE") {
    SetProfile(command);
  } else if (what == "CALL") {
    SetCall(command);
  } else if (what == "MUTE" && words.size() == 3 &&
             (AsciiUpper(words[2]) == "ON" || AsciiUpper(words[2]) == "OFF")) {
    // Answered as other SETs are, without "SET".
    state().muted = AsciiUpper(words[2]) == "ON";
    Emit(state().muted ? "MUTE ON" : "MUTE OFF");
  } else {
    Error(18, "SET: invalid WHAT");
  }
}

void Simulator::HandleSearch(std::string_view command) {
  Words words(command);
  std::string what = AsciiUpper(words[1]);
  if (what == "FRIENDS") {
    std::string reply = "USERS ";
    bool first = true;
    for (const std::string& handle : state().contacts()) {
      if (!first) {
        reply += ", ";
      }
      reply += handle;
      first = false;
    }
    Emit(std::move(reply));
  } else if (what == "USERS") {
    SearchUsers(words.After(1));
  } else if (what == "ACTIVECALLS" || what == "CALLS") {
    std::string reply = "CALLS ";
    bool first = true;
    auto append = [&](int id) {
      if (!first) {
        reply += ", ";
      }
      reply += std::to_string(id);
      first = false;
    };
    if (what == "ACTIVECALLS") {
      for (int id : state().activeCalls) {
        append(id);
      }
    } else {
      for (const auto& [id, call] : state().calls) {
        append(id);
      }
    }
    Emit(std::move(reply));
  } else if (what == "MISSEDCHATMESSAGES") {
    SearchMissedMessages();
  } else if (what == "CHATS") {
    std::string reply = "CHATS ";
    bool first = true;
    for (const auto& [name, chat] : state().chats) {
      reply += (first ? "" : ", ") + name;
      first = false;
    }
    Emit(std::move(reply));
  } else {
    Error(3, "Search: unknown WHAT");
  }
}

}  // namespace parlino::skypesim
