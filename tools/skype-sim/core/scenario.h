#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skype-sim/core/world.h"

// Scenario files: one world fact or timed action per line (syntax in tools/skype-sim/README.md).
// The same action lines, without a time, are the simulator's control commands.
namespace parlino::skypesim {

enum class ActionKind {
  IncomingCall,
  IncomingConference,
  Hangup,
  CallInSkype,    // the Skype user calls someone from Skype's own window
  BeforeAnswer,   // word: a command keyword; text: the action to run right before its answer
  AnswerInSkype,  // the Skype user answers a call ringing here in Skype's own window
  RefuseInSkype,  // ... or refuses it there
  AfterReply,     // word: a GET CALL property; text: the action to run right after its answer
  Hold,
  Resume,
  Video,
  Presence,
  UserStatus,
  MuteInSkype,
  Mood,
  ChatMessage,
  OpenChat,
  ChatEvent,    // word: a message TYPE; text: a topic or emote, or the names of members
  ChatEdit,     // the user edits their last message in the chat with the own user
  OwnMessage,   // the own user's message, sent from another device, in the chat with the user
  AuthRequest,  // the user asks to become a contact (text: the request)
  Accept,
  Logout,
  Login,
  Noise,
  AttachStatus,
  Send,
  SendReporting,
  Hang,
  Flood,
  ShowMainWindow,
  Drop,
  Slow,
  Refuse,
  Stop,
};

struct Action {
  ActionKind kind = ActionKind::Stop;
  std::vector<std::string> handles;
  std::string word;          // a presence or video status keyword
  std::string text;          // chat text, mood text, raw text, the start of dropped, slow or
                             // refused commands
  std::int64_t ms = -1;      // how long an incoming call rings before the caller gives up; a hang;
                             // how much later slow commands are answered
  int number = 0;            // attach status; flood count
  std::uint64_t window = 0;  // flood: the window to flood instead of the client
  bool on = false;           // noise
};

struct TimedAction {
  std::int64_t atMs = 0;  // counted from the first successful attach
  Action action;
};

struct Scenario {
  World world;
  std::vector<TimedAction> script;
  bool noise = false;
  int attachStatus = 0;
};

// How a line begins: blank or comment, a world fact, an action, "at" with an action, or unknown.
enum class LineKind { Blank, Fact, Action, Timed, Unknown };
LineKind ClassifyLine(std::string_view line);

// Parses an action line ("incoming-call alice"), checking the users it names against world.
// On failure returns nothing and sets error.
std::optional<Action> ParseAction(std::string_view line, const World& world, std::string& error);

// Applies one world fact to scenario (or records its setting). Returns an empty text on success,
// otherwise what is wrong.
std::string ApplyFact(std::string_view line, Scenario& scenario);

// Parses a whole scenario. Every faulty line is reported as "<name>:<line>: <what is wrong>";
// the scenario is usable only when errors is empty.
struct ScenarioLoad {
  Scenario scenario;
  std::vector<std::string> errors;
};
ScenarioLoad LoadScenario(std::string_view text, std::string_view name);

}  // namespace parlino::skypesim
