/*
 * Reads a scenario text line by line into a starting world and a script of timed actions.
 * ClassifyLine sorts each line by its first word: facts change the world at once through
 * ApplyFact, while "at" lines go through ParseAction and are appended to the script. Both check
 * names against the world as built so far, so a user must be defined above the lines that mention
 * it. Errors travel as strings, empty meaning success, and LoadScenario collects them with line
 * numbers instead of stopping at the first. Much of the checking relies on Words giving an empty
 * word for an index past the end of the line.
 */
#include "skype-sim/core/scenario.h"

#include <array>

#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

namespace {

// A word listed here is routed to ApplyFactWords, which needs a branch for it; without one the
// line ends in that function's "unknown keyword" error. The array size is written out, so it has
// to grow with the list.
constexpr std::array<std::string_view, 21> kFactKeywords = {
    "me",      "status",        "profile",     "contact",         "user",
    "prop",    "contacts",      "users",       "on-call",         "on-add",
    "on-chat", "video-default", "noise",       "attach-status",   "remove-contact",
    "habit",   "repeat",        "auto-answer", "call-answer",     "cancelled-calls",
    "message-notices"};

struct ActionSyntax {
  std::string_view keyword;
  ActionKind kind;
};

// Maps the script's words to the kinds that ParseAction switches on. A new action needs an entry
// here and a case there: without the case it would be accepted with no check of its arguments.
constexpr std::array<ActionSyntax, 35> kActions = {{
    {"call-in-skype", ActionKind::CallInSkype},
    {"before-answer", ActionKind::BeforeAnswer},
    {"incoming-call", ActionKind::IncomingCall},
    {"incoming-conference", ActionKind::IncomingConference},
    {"hangup", ActionKind::Hangup},
    {"answer-in-skype", ActionKind::AnswerInSkype},
    {"refuse-in-skype", ActionKind::RefuseInSkype},
    {"after-reply", ActionKind::AfterReply},
    {"hold", ActionKind::Hold},
    {"resume", ActionKind::Resume},
    {"video", ActionKind::Video},
    {"presence", ActionKind::Presence},
    {"user-status", ActionKind::UserStatus},
    {"mute-in-skype", ActionKind::MuteInSkype},
    {"mood", ActionKind::Mood},
    {"chat-message", ActionKind::ChatMessage},
    {"open-chat", ActionKind::OpenChat},
    {"chat-event", ActionKind::ChatEvent},
    {"chat-edit", ActionKind::ChatEdit},
    {"own-message", ActionKind::OwnMessage},
    {"auth-request", ActionKind::AuthRequest},
    {"accept", ActionKind::Accept},
    {"logout", ActionKind::Logout},
    {"login", ActionKind::Login},
    {"noise", ActionKind::Noise},
    {"attach-status", ActionKind::AttachStatus},
    {"send", ActionKind::Send},
    {"send-reporting", ActionKind::SendReporting},
    {"hang", ActionKind::Hang},
    {"flood", ActionKind::Flood},
    {"show-main-window", ActionKind::ShowMainWindow},
    {"drop", ActionKind::Drop},
    {"slow", ActionKind::Slow},
    {"refuse", ActionKind::Refuse},
    {"stop", ActionKind::Stop},
}};

constexpr std::int64_t kDefaultRingingMs = 30000;  // an unanswered incoming call gives up

// The result points into the constant table, so it stays valid; null means that no action has this
// keyword.
const ActionSyntax* FindAction(std::string_view keyword) {
  for (const ActionSyntax& syntax : kActions) {
    if (syntax.keyword == keyword) {
      return &syntax;
    }
  }
  return nullptr;
}

bool IsFactKeyword(std::string_view keyword) {
  for (std::string_view fact : kFactKeywords) {
    if (fact == keyword) {
      return true;
    }
  }
  return false;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');  // built by appending: GCC 12 for i686 warns falsely on "'" + s
  quoted += text;
  quoted += '\'';
  return quoted;
}

// Checks that word i names a known user; sets error otherwise.
const User* NamedUser(const Words& words, std::size_t i, const World& world, std::string& error) {
  // A missing word arrives here as an empty handle and gets its own message, so callers need not
  // check the word count before asking for the user.
  std::string_view handle = words[i];
  if (handle.empty()) {
    error = std::string(words[0]) + ": a Skype name is missing";
    return nullptr;
  }
  const User* user = world.FindUser(handle);
  if (user == nullptr) {
    error = "unknown user " + Quoted(handle) + " (define it on an earlier line)";
  }
  return user;
}

std::string PresenceError(std::string_view word) {
  return Quoted(word) + " is not a presence (UNKNOWN, OFFLINE, ONLINE, AWAY, NA, DND, SKYPEME)";
}

// The two presence lists differ: UNKNOWN is offered just for other users and INVISIBLE just for
// the own one, so the messages cannot be shared.
std::string OwnPresenceError(std::string_view word) {
  return Quoted(word) +
         " is not an own presence (ONLINE, OFFLINE, SKYPEME, AWAY, NA, DND, INVISIBLE)";
}

// Empty for anything but the exact lower-case words, a missing word included; callers turn that
// into their usage message.
std::optional<bool> OnOff(std::string_view word) {
  if (word == "on") {
    return true;
  }
  if (word == "off") {
    return false;
  }
  return std::nullopt;
}

// Fills behaviour from pairs of step and time. The times share one starting point and are not gaps
// between steps: "on-call bob ring 1 answer 3" rings at 1000 ms and is answered at 3000 ms, not at
// 4000. On an error behaviour may be half filled, so the caller must store it only when the
// returned text is empty.
std::string ParseCallBehaviour(const Words& words, CallBehaviour& behaviour) {
  behaviour = CallBehaviour{};
  // -1 marks a step as not given, since 0 is a valid time. holdMs, resumeMs and hangupMs are not
  // set here, so CallBehaviour's own defaults for them must be negative; otherwise the first
  // "hold" would count as given twice.
  behaviour.ringMs = -1;
  behaviour.outcome = CallBehaviour::Outcome::None;
  behaviour.outcomeMs = -1;
  std::int64_t routeMs = -1;
  // Keyword and name make two words and each step adds two, so a complete line has an even count
  // of at least four.
  if (words.size() < 4 || words.size() % 2 != 0) {
    return "on-call needs a Skype name and steps with times, e.g. on-call bob ring 1 answer 3";
  }
  for (std::size_t i = 2; i + 1 < words.size(); i += 2) {
    std::string_view step = words[i];
    std::optional<std::int64_t> ms = ParseDurationMs(words[i + 1]);
    if (!ms) {
      return Quoted(words[i + 1]) + " is not a time (3, 2.5, 3s or 1500ms)";
    }
    // Plain steps point slot at their own field. The six outcomes leave it null and set outcome
    // instead, because they share outcomeMs.
    std::int64_t* slot = nullptr;
    CallBehaviour::Outcome outcome = CallBehaviour::Outcome::None;
    if (step == "route") {
      slot = &routeMs;
    } else if (step == "ring") {
      slot = &behaviour.ringMs;
    } else if (step == "answer") {
      outcome = CallBehaviour::Outcome::Answer;
    } else if (step == "refuse") {
      outcome = CallBehaviour::Outcome::Refuse;
    } else if (step == "miss") {
      outcome = CallBehaviour::Outcome::Miss;
    } else if (step == "fail") {
      outcome = CallBehaviour::Outcome::Fail;
    } else if (step == "busy") {
      outcome = CallBehaviour::Outcome::Busy;
    } else if (step == "unreachable") {
      outcome = CallBehaviour::Outcome::Unreachable;
    } else if (step == "hold") {
      slot = &behaviour.holdMs;
    } else if (step == "resume") {
      slot = &behaviour.resumeMs;
    } else if (step == "hangup") {
      slot = &behaviour.hangupMs;
    } else {
      return "unknown call step " + Quoted(step) +
             " (route, ring, answer, refuse, miss, fail, busy, unreachable, hold, resume, "
             "hangup)";
    }
    // Handled before the duplicate check so that slot is set by the time it is dereferenced.
    // Testing outcome rather than the time also catches two different outcomes, such as "answer 3
    // busy 4".
    if (outcome != CallBehaviour::Outcome::None) {
      if (behaviour.outcome != CallBehaviour::Outcome::None) {
        return "a call has one outcome (answer, refuse, miss, fail, busy or unreachable)";
      }
      behaviour.outcome = outcome;
      slot = &behaviour.outcomeMs;
    } else if (*slot >= 0) {
      return "the step " + Quoted(step) + " is given twice";
    }
    *slot = *ms;
  }
  // The default takes part in the order check below: "ring 0.1" alone is 100 ms, which lies before
  // 200 ms and is refused, while "route 0 ring 0.1" passes.
  behaviour.routeMs = routeMs >= 0 ? routeMs : 200;
  bool answered = behaviour.outcome == CallBehaviour::Outcome::Answer;
  if (!answered && (behaviour.holdMs >= 0 || behaviour.resumeMs >= 0 || behaviour.hangupMs >= 0)) {
    return "hold, resume and hangup need an answered call (answer <time>)";
  }
  if (behaviour.resumeMs >= 0 && behaviour.holdMs < 0) {
    return "resume needs a hold before it";
  }
  // Each step must come after the one before it.
  std::int64_t previous = behaviour.routeMs;
  // Steps not given are skipped, so each time is compared with the nearest earlier step that was
  // given. Equal times are allowed. For "answer 3 hold 5 resume 4" previous is 5000 when resume
  // brings 4000, and the line is refused.
  for (std::int64_t ms :
       {behaviour.ringMs, behaviour.outcomeMs, behaviour.holdMs, behaviour.resumeMs}) {
    if (ms < 0) {
      continue;
    }
    if (ms < previous) {
      return "call steps must be in time order (route, ring, outcome, hold, resume, hangup)";
    }
    previous = ms;
  }
  // previous now holds the latest step given, whichever it was, and hangup may not come before it.
  if (behaviour.hangupMs >= 0 && behaviour.hangupMs < previous) {
    return "call steps must be in time order (route, ring, outcome, hold, resume, hangup)";
  }
  return {};
}

// Handles both "contact" and "user", which differ in the buddy status set at the end. All checks
// come before AddUser, so a refused line adds nobody to the world.
std::string ApplyUserFact(const Words& words, Scenario& scenario, bool contact) {
  std::string_view handle = words[1];
  if (!IsValidHandle(handle)) {
    return Quoted(handle) + " is not a Skype name";
  }
  if (!IsUserPresence(words[2])) {
    return words[2].empty() ? std::string(words[0]) + " needs a presence" : PresenceError(words[2]);
  }
  World& world = scenario.world;
  if (world.IsOwn(handle)) {
    return Quoted(handle) + " is the own user";
  }
  User& user = world.AddUser(handle);
  user.presence = std::string(words[2]);
  // The name is the whole rest of the line, blanks included: "contact bob ONLINE Bob from Sales"
  // gives "Bob from Sales". Without it the name is left as AddUser supplied it.
  if (words.size() > 3) {
    user.fullName = std::string(words.RestFrom(3));
  }
  world.SetBuddyStatus(user, contact ? kBuddyAuthorised : kBuddyNever);
  return {};
}

// The upper limit bounds the size of the generated world and keeps the cast to int exact. Contacts
// and other users are generated with different base words, "user" and "person".
std::string ApplyGenerator(const Words& words, Scenario& scenario, bool contacts) {
  std::optional<std::int64_t> count = ParseInteger(words[1]);
  if (!count || *count < 1 || *count > 100000 || words.size() != 2) {
    return std::string(words[0]) + " needs a number from 1 to 100000";
  }
  scenario.world.Generate(contacts ? "user" : "person", static_cast<int>(*count), contacts);
  return {};
}

// Applies one fact and returns an empty string, or returns the message of the first check that
// failed. Each branch finishes its checks before it writes to the scenario, apart from the calls
// that check and write in one step, such as RenameOwn.
std::string ApplyFactWords(const Words& words, Scenario& scenario) {
  World& world = scenario.world;
  std::string_view keyword = words[0];
  std::string error;
  if (keyword == "me") {
    if (!IsValidHandle(words[1])) {
      return "me needs a Skype name";
    }
    // The new name can clash with users from earlier lines, which is why this may fail after the
    // spelling was accepted.
    if (!world.RenameOwn(words[1])) {
      return Quoted(words[1]) + " is already another user";
    }
    if (words.size() > 2) {
      world.own().fullName = std::string(words.RestFrom(2));
    }
    return {};
  }
  if (keyword == "status") {
    if (words.size() != 2 || !IsOwnPresence(words[1])) {
      return OwnPresenceError(words[1]);
    }
    world.ownStatus = std::string(words[1]);
    return {};
  }
  if (keyword == "profile") {
    // ProfileProperty yields the address of the field inside the own user. The value is checked
    // before it is written through that pointer, so a refused line leaves the old value in place.
    std::string* field = ProfileProperty(world.own(), words[1]);
    if (field == nullptr) {
      return "unknown profile property " + Quoted(words[1]);
    }
    std::string value(words.RestFrom(2));
    error = CheckPropertyValue(words[1], value);
    if (!error.empty()) {
      return error;
    }
    *field = value;
    return {};
  }
  if (keyword == "contact" || keyword == "user") {
    return ApplyUserFact(words, scenario, keyword == "contact");
  }
  if (keyword == "remove-contact") {
    const User* named = NamedUser(words, 1, world, error);
    if (named == nullptr) {
      return error;
    }
    // NamedUser works on a const World, so the user is looked up again here to get one that can be
    // changed. The user stays in the world and just loses the contact status.
    world.SetBuddyStatus(*world.FindUser(named->handle), kBuddyNever);
    return {};
  }
  if (keyword == "prop") {
    const User* named = NamedUser(words, 1, world, error);
    if (named == nullptr) {
      return error;
    }
    User& user = *world.FindUser(named->handle);
    std::string_view property = words[2];
    std::string value(words.RestFrom(3));
    // EMAIL is matched here before UserProperty is asked, so a null field means that neither knows
    // the property.
    std::string* field = property == "EMAIL" ? &user.email : UserProperty(user, property);
    if (field == nullptr) {
      return "unknown user property " + Quoted(property);
    }
    error = CheckPropertyValue(property, value);
    if (!error.empty()) {
      return error;
    }
    *field = value;
    return {};
  }
  if (keyword == "contacts" || keyword == "users") {
    return ApplyGenerator(words, scenario, keyword == "contacts");
  }
  if (keyword == "on-call") {
    const User* named = NamedUser(words, 1, world, error);
    if (named == nullptr) {
      return error;
    }
    CallBehaviour behaviour;
    error = ParseCallBehaviour(words, behaviour);
    if (!error.empty()) {
      return error;
    }
    // Keyed by the lower-case handle, so any reader of this map must lower-case its key as well. A
    // second on-call line for the same user replaces the first as a whole; the steps are not
    // merged.
    world.callBehaviours[AsciiLower(named->handle)] = behaviour;
    return {};
  }
  if (keyword == "on-add") {
    const User* named = NamedUser(words, 1, world, error);
    if (named == nullptr) {
      return error;
    }
    std::optional<std::int64_t> ms = ParseDurationMs(words[3]);
    // words[3] was read before the word count is known. That is harmless for the result, because a
    // short line fails one of these tests and ms is used after them.
    if (words[2] != "accept" || !ms || words.size() != 4) {
      return "on-add needs: on-add <name> accept <time>";
    }
    world.acceptAfterMs[AsciiLower(named->handle)] = *ms;
    return {};
  }
  if (keyword == "on-chat") {
    const User* named = NamedUser(words, 1, world, error);
    if (named == nullptr) {
      return error;
    }
    std::optional<std::int64_t> ms = ParseDurationMs(words[3]);
    // Five words is the minimum because the reply text, which begins at word 4 and runs to the end
    // of the line, may not be missing.
    if (words[2] != "reply" || !ms || words.size() < 5) {
      return "on-chat needs: on-chat <name> reply <time> <text>";
    }
    world.chatBehaviours[AsciiLower(named->handle)] = {*ms, std::string(words.RestFrom(4))};
    return {};
  }
  if (keyword == "video-default") {
    if (words.size() != 2 || !IsVideoStatus(words[1])) {
      return "video-default needs a video status (VIDEO_NONE, VIDEO_SEND_ENABLED, "
             "VIDEO_RECV_ENABLED, VIDEO_BOTH_ENABLED, NOT_AVAILABLE)";
    }
    world.defaultVideoStatus = std::string(words[1]);
    return {};
  }
  if (keyword == "message-notices") {
    if (words.size() != 2 || (words[1] != "all" && words[1] != "recorded")) {
      return "message-notices is all (every message announced) or recorded (as Skype 5.7 does)";
    }
    world.everyMessageNotified = words[1] == "all";
    return {};
  }
  if (keyword == "noise") {
    std::optional<bool> on = OnOff(words[1]);
    if (!on || words.size() != 2) {
      return "noise is on or off";
    }
    scenario.noise = *on;
    return {};
  }
  if (keyword == "habit") {
    std::optional<bool> on = OnOff(words[2]);
    if (!on || words.size() != 3) {
      return "habit needs: habit <name> on|off";
    }
    // The habit names live with SetCallHabit; a false result means that it does not know the name,
    // and the message then lists them from kCallHabitNames.
    if (!SetCallHabit(world.habits, world.statusRepeats, words[1], *on)) {
      return "unknown habit " + Quoted(words[1]) + " (" + std::string(kCallHabitNames) + ")";
    }
    return {};
  }
  if (keyword == "repeat") {
    std::optional<std::int64_t> times = ParseInteger(words[2]);
    // The order of the tests matters: times is dereferenced after it was found to hold a value.
    // The count is the total number of reports, so 1 means no repetition.
    if (words.size() != 3 || !IsCallStatus(words[1]) || !times || *times < 1 || *times > 5) {
      return "repeat needs a call status and how often it is reported (1 to 5)";
    }
    world.statusRepeats[std::string(words[1])] = static_cast<int>(*times);
    return {};
  }
  // Two switches with the same syntax; the conditional below picks the field itself, not a copy,
  // and the value is assigned to it.
  if (keyword == "auto-answer" || keyword == "cancelled-calls") {
    std::optional<bool> on = OnOff(words[1]);
    if (!on || words.size() != 2) {
      return std::string(keyword) + " is on or off";
    }
    (keyword == "auto-answer" ? world.autoAnswer : world.cancelledCalls) = *on;
    return {};
  }
  if (keyword == "call-answer") {
    if (words.size() != 2 || (words[1] != "ROUTING" && words[1] != "UNPLACED")) {
      return "call-answer is ROUTING or UNPLACED";
    }
    world.routingAnswersCall = words[1] == "ROUTING";
    return {};
  }
  if (keyword == "attach-status") {
    std::optional<std::int64_t> status = ParseInteger(words[1]);
    if (!status || *status < 0 || *status > 0xFFFF || words.size() != 2) {
      return "attach-status needs a number (0 success, 1 pending, 2 refused, 3 not available)";
    }
    scenario.attachStatus = static_cast<int>(*status);
    return {};
  }
  return "unknown keyword " + Quoted(keyword);
}

}  // namespace

// Looks at the first word and nothing else, so a line may still fail when it is parsed. The size
// test must come first, since front() needs a word that is not empty. A '#' starts a comment just
// at the beginning of a line; further on it is ordinary text.
LineKind ClassifyLine(std::string_view line) {
  Words words(line);
  if (words.size() == 0 || words[0].front() == '#') {
    return LineKind::Blank;
  }
  if (words[0] == "at") {
    return LineKind::Timed;
  }
  // Facts are tested before actions, which decides the two shared words: "noise on" is a fact,
  // while "at 5 noise on" is classified by its "at" and reaches ParseAction as an action.
  if (IsFactKeyword(words[0])) {
    return LineKind::Fact;  // "noise" and "attach-status" are both; as facts they set the start
  }
  return FindAction(words[0]) != nullptr ? LineKind::Action : LineKind::Unknown;
}

// Checks one action without its time and packs its arguments into an Action; on failure the result
// is empty and error holds the message. The world is used for looking up names and is not changed,
// so nothing happens until the action is carried out.
std::optional<Action> ParseAction(std::string_view line, const World& world, std::string& error) {
  Words words(line);
  const ActionSyntax* syntax = FindAction(words[0]);
  if (syntax == nullptr) {
    error = "unknown action " + Quoted(words[0]);
    return std::nullopt;
  }
  Action action;
  action.kind = syntax->kind;
  // Returns nullopt so that a case can set the message and leave in a single return statement.
  auto usage = [&](std::string_view form) {
    error = "usage: " + std::string(form);
    return std::nullopt;
  };
  // Stores the handle as the world spells it, not as the line does. Handles are appended, so their
  // order in the action is the order of the calls.
  auto needUser = [&](std::size_t i) {
    const User* user = NamedUser(words, i, world, error);
    if (user != nullptr) {
      action.handles.push_back(user->handle);
    }
    return user != nullptr;
  };
  switch (syntax->kind) {
    case ActionKind::IncomingCall: {
      if (words.size() < 2 || words.size() > 3) {
        return usage("incoming-call <name> [<ringing time>]");
      }
      if (!needUser(1)) {
        return std::nullopt;
      }
      action.ms = kDefaultRingingMs;
      if (words.size() == 3) {
        std::optional<std::int64_t> ms = ParseDurationMs(words[2]);
        if (!ms) {
          return usage("incoming-call <name> [<ringing time>]");
        }
        action.ms = *ms;
      }
      break;
    }
    case ActionKind::IncomingConference:
      // Keyword, host and at least one more name. The host ends up first: "incoming-conference ann
      // bob eve" gives the handles ann, bob, eve, and an unknown name anywhere refuses the whole
      // action.
      if (words.size() < 3) {
        return usage("incoming-conference <host> <name> [<name>...]");
      }
      for (std::size_t i = 1; i < words.size(); ++i) {
        if (!needUser(i)) {
          return std::nullopt;
        }
      }
      action.ms = kDefaultRingingMs;
      break;
    case ActionKind::Hangup:
    case ActionKind::CallInSkype:
    case ActionKind::AnswerInSkype:
    case ActionKind::RefuseInSkype:
    case ActionKind::Hold:
    case ActionKind::Resume:
    case ActionKind::Accept:
    case ActionKind::OpenChat:
      if (words.size() != 2) {
        return usage(std::string(words[0]) + " <name>");
      }
      if (!needUser(1)) {
        return std::nullopt;
      }
      break;
    case ActionKind::Video:
      if (words.size() != 3 || !IsVideoStatus(words[2])) {
        return usage(
            "video <name> VIDEO_NONE|VIDEO_SEND_ENABLED|VIDEO_RECV_ENABLED|"
            "VIDEO_BOTH_ENABLED|NOT_AVAILABLE");
      }
      if (!needUser(1)) {
        return std::nullopt;
      }
      action.word = std::string(words[2]);
      break;
    case ActionKind::Presence:
      if (words.size() != 3) {
        return usage("presence <name> <presence>");
      }
      if (!IsUserPresence(words[2])) {
        error = PresenceError(words[2]);
        return std::nullopt;
      }
      if (!needUser(1)) {
        return std::nullopt;
      }
      action.word = std::string(words[2]);
      break;
    case ActionKind::MuteInSkype:
      if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
        return usage("mute-in-skype on|off");
      }
      action.word = std::string(words[1]);
      break;
    case ActionKind::UserStatus:
      if (words.size() != 2 || !IsOwnPresence(words[1])) {
        error = OwnPresenceError(words[1]);
        return std::nullopt;
      }
      action.word = std::string(words[1]);
      break;
    case ActionKind::Mood:
      if (words.size() < 2) {
        return usage("mood <name> [<text>]");
      }
      if (!needUser(1)) {
        return std::nullopt;
      }
      // The text is optional here, unlike for the chat actions below: "mood bob" produces an empty
      // text.
      action.text = std::string(words.RestFrom(2));
      break;
    case ActionKind::ChatEvent:
      if (words.size() < 3 || !IsChatMessageType(words[2])) {
        return usage("chat-event <name> <message type> [<text or names>]");
      }
      if (!needUser(1)) {
        return std::nullopt;
      }
      action.word = std::string(words[2]);
      action.text = std::string(words.RestFrom(3));
      break;
    case ActionKind::ChatMessage:
    case ActionKind::ChatEdit:
    case ActionKind::OwnMessage:
    case ActionKind::AuthRequest:
      if (words.size() < 3) {
        return usage(std::string(words[0]) + " <name> <text>");
      }
      if (!needUser(1)) {
        return std::nullopt;
      }
      action.text = std::string(words.RestFrom(2));
      break;
    case ActionKind::Logout:
    case ActionKind::Login:
    case ActionKind::ShowMainWindow:
    case ActionKind::Stop:
      if (words.size() != 1) {
        return usage(std::string(words[0]));
      }
      break;
    case ActionKind::Noise: {
      std::optional<bool> on = OnOff(words[1]);
      if (!on || words.size() != 2) {
        return usage("noise on|off");
      }
      action.on = *on;
      break;
    }
    case ActionKind::AttachStatus: {
      std::optional<std::int64_t> status = ParseInteger(words[1]);
      // words[1] is parsed before the count is checked; a missing number gives no value and is
      // refused by the first test, ahead of the dereferences.
      if (!status || *status < 0 || *status > 0xFFFF || words.size() != 2) {
        return usage("attach-status <number>");
      }
      action.number = static_cast<int>(*status);
      break;
    }
    case ActionKind::Slow: {
      std::optional<std::int64_t> ms = ParseDurationMs(words[1]);
      // The text is required, and the time is capped at 60000 ms. Everything after the time
      // becomes the text, blanks included.
      if (!ms || *ms > 60000 || words.size() < 3) {
        return usage("slow <time up to 60 s> <text>");
      }
      action.ms = *ms;
      action.text = std::string(words.After(1));
      break;
    }
    case ActionKind::Send:
    case ActionKind::SendReporting:
    case ActionKind::Drop:
    case ActionKind::Refuse:
      if (words.size() < 2) {
        return usage(std::string(words[0]) + " <text>");
      }
      // The rest of the line is taken as it stands, with no check of its content.
      action.text = std::string(words.After(0));
      break;
    case ActionKind::Flood: {
      std::optional<std::int64_t> count = ParseInteger(words[1]);
      // An omitted window counts as 0, while one that is not a number gives no value and is
      // refused: "flood 500" yields number 500 and window 0, "flood 500 x" the usage message. With
      // four or more words window is 0 too, which is why the count is tested again below.
      std::optional<std::int64_t> window =
          words.size() == 3 ? ParseInteger(words[2]) : std::optional<std::int64_t>(0);
      if (!count || *count < 1 || *count > 1000000 || !window || *window < 0 || words.size() > 3) {
        return usage("flood <count> [<window>]");
      }
      action.number = static_cast<int>(*count);
      action.window = static_cast<std::uint64_t>(*window);
      break;
    }
    case ActionKind::BeforeAnswer:
    case ActionKind::AfterReply: {
      // <keyword> <what> <action>: what is a GET CALL property for after-reply, a command's first
      // word for before-answer ("CALL", "GET", "SET").
      const std::string what =
          syntax->kind == ActionKind::AfterReply ? "<GET CALL property>" : "<command keyword>";
      if (words.size() < 3) {
        return usage(std::string(words[0]) + " " + what + " <action>");
      }
      const std::string_view line = words.RestFrom(2);
      // An action may not directly wrap one of its own kind. Just the next level is compared, so
      // an after-reply inside a before-answer is accepted.
      if (Words(line)[0] == words[0]) {
        return usage(std::string(words[0]) + " " + what + " <action other than " +
                     std::string(words[0]) + ">");
      }
      // The inner action is parsed for its errors alone and the result is dropped, so that a
      // mistake shows when the line is read. The recursion ends because each level removes two
      // words.
      if (!ParseAction(line, world, error)) {
        return std::nullopt;
      }
      // The inner action is kept as text, so whoever runs it has to parse it again. "after-reply
      // status hangup bob" gives the word STATUS and the text "hangup bob"; the upper case lets
      // the scenario spell the word either way.
      action.word = AsciiUpper(words[1]);
      action.text = std::string(line);
      break;
    }
    case ActionKind::Hang: {
      std::optional<std::int64_t> ms = ParseDurationMs(words[1]);
      if (!ms || *ms > 60000 || words.size() != 2) {
        return usage("hang <time up to 60 s>");
      }
      action.ms = *ms;
      break;
    }
  }
  return action;
}

// Expects a line that ClassifyLine calls a fact; any other keyword comes back as an error and
// changes nothing.
std::string ApplyFact(std::string_view line, Scenario& scenario) {
  return ApplyFactWords(Words(line), scenario);
}

// Reads to the end whatever goes wrong, so one run reports the faulty lines together. A refused
// contact line can therefore cause further "unknown user" errors below it. The scenario is filled
// even when errors is not empty; the caller has to look at errors before using it.
ScenarioLoad LoadScenario(std::string_view text, std::string_view name) {
  ScenarioLoad load;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    start = 3;  // a byte order mark is not part of the first line
  }
  // The test is <= and the last line sets start to size + 1, so a last line without a line feed is
  // still read. For "a\nb", size 3, start goes 0, 2, 4. A text that ends in a line feed yields one
  // more, blank line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNumber;
    line = TrimBlanks(line);

    std::string error;
    switch (ClassifyLine(line)) {
      case LineKind::Blank:
        break;
      // Applied at once, so that the lines below see the changed world.
      case LineKind::Fact:
        error = ApplyFact(line, load.scenario);
        break;
      case LineKind::Action:
        // The message shows the corrected form: "hangup bob" is answered with "at <seconds> hangup
        // bob".
        error = "an action needs a time: at <seconds> " + std::string(line);
        break;
      case LineKind::Timed: {
        Words words(line);
        std::optional<std::int64_t> ms = ParseDurationMs(words[1]);
        if (!ms || words.size() < 3) {
          error = "usage: at <seconds> <action>";
          break;
        }
        std::optional<Action> action = ParseAction(words.RestFrom(2), load.scenario.world, error);
        if (action) {
          // Entries are appended in the order of the file and are not sorted by time here.
          load.scenario.script.push_back({*ms, std::move(*action)});
        }
        break;
      }
      case LineKind::Unknown:
        error = "unknown keyword " + Quoted(Words(line)[0]);
        break;
    }
    // The counter starts at 1 for the first line and includes blank ones, so the number matches
    // what an editor shows, as in "name:12: message".
    if (!error.empty()) {
      load.errors.push_back(std::string(name) + ":" + std::to_string(lineNumber) + ": " + error);
    }
  }
  return load;
}

}  // namespace parlino::skypesim
