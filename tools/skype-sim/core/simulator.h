#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skype-sim/core/scenario.h"
#include "skype-sim/core/world.h"

// The simulated Skype's side of the desktop API conversation, free of any window system: it
// takes the client's command texts (and "now" in milliseconds since the simulator started),
// answers in Skype's reply forms, schedules the notifications that follow, and runs scripted
// and injected actions. What it wants done on the wire comes back as a list of SimActions for
// the shell to carry out, so that the shell may send them from inside the client's call
// (nested) or later (posted) and may be re-entered while it sends.
namespace parlino::skypesim {

struct SimAction {
  enum class Kind {
    SendText,         // send text to the attached client
    SignalAttach,     // send the attach message with status to the window that last discovered;
                      // status 0 makes that window the client, any other status drops the client
    Detach,           // forget the client without telling it
    ShowMainWindow,   // show Skype's own main window (when the shell has one)
    HangNextCommand,  // stop answering for status milliseconds when the next command arrives
    Flood,            // send texts back to back to window (0: the client) and time it
    Stop,             // end the simulator
  };
  SimAction() = default;
  SimAction(Kind kind, std::string text, int status)
      : kind(kind), text(std::move(text)), status(status) {}

  Kind kind = Kind::SendText;
  std::string text;
  int status = 0;
  bool reportReturn = false;       // SendText: log when the client's window procedure returned
  std::vector<std::string> texts;  // Flood
  std::uint64_t window = 0;        // Flood
};
using SimActions = std::vector<SimAction>;

class Simulator {
 public:
  // epochSeconds: the UNIX time at which the simulator started (chat message timestamps).
  Simulator(Scenario scenario, std::int64_t epochSeconds);
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // The command log: "<ms>\t<command>" per received command, "<ms>\tCONTROL <command>" per
  // control command (followed by "<ms>\tCONTROL ERROR <what>" when it was refused).
  void SetLog(std::ostream* log) { log_ = log; }
  // Both directions: "<ms>\t-> <command>" and "<ms>\t<- <text>".
  void SetTrace(std::ostream* trace) { trace_ = trace; }

  // A client broadcast the discover message.
  SimActions OnDiscover(std::int64_t nowMs);
  // A command text from the attached client.
  SimActions OnCommand(std::string_view command, std::int64_t nowMs);
  // A control command; false (with error set) when it was refused.
  bool OnControl(std::string_view line, std::int64_t nowMs, SimActions& actions,
                 std::string& error);
  // The client returned from a text sent with reportReturn: "<ms>\tRETURNED <text>" in the log.
  void NoteReturned(std::string_view text, std::int64_t nowMs);
  // A text that never reached the other side, because no client was attached when it was due:
  // "<ms>\tNOT DELIVERED <text>" (to the client) or "<ms>\tNOT HEARD <text>" (a command from a
  // window not attached) in the log and the trace.
  void NoteNotDelivered(std::string_view text, std::int64_t nowMs);
  void NoteNotHeard(std::string_view text, std::int64_t nowMs);
  // The client's window procedure returned 0 for a text (a client answers PONG so, and a text it
  // did not take): "<ms>\tNOT TAKEN <text>" in the log and the trace.
  void NoteNotTaken(std::string_view text, std::int64_t nowMs);
  // A flood of count texts took micros: "<ms>\tFLOOD <count> <micros>" in the log.
  void NoteFlood(std::size_t count, std::int64_t micros, std::int64_t nowMs);
  // Runs every scheduled step that is due.
  SimActions Tick(std::int64_t nowMs);
  // When the next scheduled step is due, if any.
  std::optional<std::int64_t> NextDueMs() const;

  bool attached() const { return attached_; }
  bool loggedOut() const { return loggedOut_; }
  int attachStatus() const { return attachStatus_; }
  bool noise() const { return noise_; }
  const World& world() const { return scenario_.world; }

 private:
  void NoteLost(std::string_view what, std::string_view text, std::int64_t nowMs);
  struct Scheduled {
    std::int64_t dueMs;
    std::uint64_t sequence;
    std::function<void()> run;
  };
  struct Later {
    bool operator()(const Scheduled& a, const Scheduled& b) const {
      return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.sequence > b.sequence;
    }
  };

  World& state() { return scenario_.world; }
  const World& state() const { return scenario_.world; }
  void At(std::int64_t dueMs, std::function<void()> run);
  void Emit(std::string text);
  void Error(int code, std::string_view text);
  void Record(std::string_view prefix, std::string_view text);
  void StartScript();

  // Commands (simulator_commands.cpp and the files per area).
  // Answers a command now: refused when a refuse action names it, else dispatched.
  void Answer(std::string_view command);
  void Dispatch(std::string_view command);
  // Skype's refusal of a command it does not take (a property this Skype does not know).
  void Refuse(std::string_view command);
  void HandleGet(std::string_view command);
  void HandleSet(std::string_view command);
  void HandleSearch(std::string_view command);
  void GetUser(std::string_view command);
  void SetUser(std::string_view command);
  void GetProfile(std::string_view command);
  void SetProfile(std::string_view command);
  void SetUserStatus(std::string_view word);
  void SearchUsers(std::string_view text);

  // Calls (simulator_calls.cpp).
  void PlaceCall(std::string_view command);
  void GetCall(std::string_view command);
  void SetCall(std::string_view command);
  void SendTone(const Call& call, std::string_view command, std::string_view key);
  void AlterCall(std::string_view command);
  Call& NewCall(std::string_view type, std::string_view partner);
  void SetCallStatus(Call& call, std::string_view status);
  void ScheduleOutgoing(int callId, const CallBehaviour& behaviour);
  CallBehaviour BehaviourFor(std::string_view handle) const;
  bool Answer(Call& call);
  bool Hold(Call& call, HoldSide side);
  bool Resume(Call& call, HoldSide side);
  bool Hangup(Call& call, bool byPartner);
  void StartVideo(Call& call);
  void StopVideo(Call& call);
  struct Participant {
    std::string handle;
    std::string type;
    std::string status;
  };
  std::vector<Participant> Participants(const Call& call) const;
  Call* LatestCallWith(std::string_view handle);
  std::int64_t DurationSeconds(const Call& call) const;

  // Chats (simulator_chat.cpp).
  void CreateChat(std::string_view command);
  void GetChat(std::string_view command);
  void SendChatMessage(std::string_view command);
  void GetChatMessage(std::string_view command);
  Chat& DialogChatWith(const User& partner, bool ownCreates);
  ChatMessage& NewMessage(const Chat& chat, const User& from, std::string_view body);
  // A message of another user arrives: the chat's ACTIVITY_TIMESTAMP, then (unless this Skype
  // leaves it out, as Skype 5.7 and later do for some) STATUS RECEIVED.
  void Receive(ChatMessage& message);
  // "CHATMESSAGES <id>, <id>": the received messages nobody has read.
  void SearchMissedMessages();
  void EditLastMessage(const User& editor, std::string_view body);
  void SetAuthorisation(User& user, std::string_view value);

  // Actions, scripted and injected (simulator_actions.cpp).
  std::string RunAction(const Action& action);
  void Logout();
  void NoiseTick(std::uint64_t generation);
  void EmitNoise();

  Scenario scenario_;
  std::int64_t epochSeconds_;
  std::ostream* log_ = nullptr;
  std::ostream* trace_ = nullptr;
  SimActions* out_ = nullptr;
  std::int64_t now_ = 0;

  std::priority_queue<Scheduled, std::vector<Scheduled>, Later> schedule_;
  std::uint64_t sequence_ = 0;

  int attachStatus_ = 0;
  bool discovered_ = false;
  bool attached_ = false;
  bool loggedOut_ = false;
  bool scriptStarted_ = false;

  bool noise_ = false;
  std::vector<std::string> dropped_;  // lower-case starts of commands never answered
  // Lower-case starts of commands answered that many milliseconds later.
  std::vector<std::pair<std::string, std::int64_t>> slowed_;
  std::vector<std::string> refused_;  // lower-case starts of commands always refused
  // after-reply: (GET CALL property, action line) run once right after that property's answer.
  std::vector<std::pair<std::string, std::string>> afterReply_;
  void RunAfterReply(std::string_view property);
  std::uint64_t noiseGeneration_ = 0;
  std::uint64_t noisyReplies_ = 0;
  std::uint64_t noiseTicks_ = 0;
  std::size_t noiseContact_ = 0;

  int nextId_ = 101;  // call, message and chat ids come from one counter, as in Skype
  std::uint32_t chatSeed_ = 0x5f1c2a9e;
  int messagesReceived_ = 0;  // counts the messages Receive reported, to leave out every third
};

}  // namespace parlino::skypesim
