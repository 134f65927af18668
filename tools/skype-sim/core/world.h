#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the simulated Skype knows: its own user, the other users (contacts and the wider user
// directory), calls, chats and chat messages. Plain data with keyed lookups; the conversation
// that reads and changes it lives in Simulator.
namespace parlino::skypesim {

// buddy status as Skype numbers it
inline constexpr int kBuddyNever = 0;
inline constexpr int kBuddyDeleted = 1;
inline constexpr int kBuddyPending = 2;
inline constexpr int kBuddyAuthorised = 3;

struct User {
  std::string handle;
  std::string fullName;
  std::string sex = "UNKNOWN";  // MALE, FEMALE, UNKNOWN
  std::string birthday = "0";   // YYYYMMDD or 0
  std::string language;         // users: "ja Japanese"; own profile LANGUAGES: "ja"
  std::string country;          // "jp Japan"
  std::string province;
  std::string city;
  std::string phoneHome;
  std::string phoneOffice;
  std::string phoneMobile;
  std::string homepage;
  std::string about;
  std::string moodText;
  std::string timezone = "0";
  std::string email;                // searched, never reported
  std::string presence = "ONLINE";  // ONLINESTATUS as others see it
  std::string authRequest;          // a contact request of theirs waiting for an answer
  int buddyStatus = kBuddyNever;
};

// How a user reacts when called. Times count from the moment the call was placed; a negative
// time means the step does not happen.
struct CallBehaviour {
  std::int64_t routeMs = 200;
  std::int64_t ringMs = 1000;
  // Unreachable: the call fails before it is placed (FAILUREREASON, FAILED, no ROUTING).
  enum class Outcome { None, Answer, Refuse, Miss, Fail, Busy, Unreachable };
  Outcome outcome = Outcome::Answer;
  std::int64_t outcomeMs = 3000;
  std::int64_t holdMs = -1;
  std::int64_t resumeMs = -1;
  std::int64_t hangupMs = -1;
};

// What a user does with the messages the own user sends in a chat with them.
struct ChatBehaviour {
  std::int64_t replyMs = -1;
  std::string replyText;
};

enum class HoldSide { None, Local, Remote };

// Skype's ways with calls, as recordings of real sessions show them. A world has them all (see
// World()); each one can be switched off ("habit <name> off") for a test that needs the plain
// conversation.
struct CallHabits {
  // ROUTING and RINGING reported twice in a row (an incoming call's RINGING again a moment
  // later), FINISHED twice: the answer to SET ... STATUS FINISHED and a notice.
  bool repeatNotices = false;
  // A callee who cannot be reached fails before the call is placed: UNPLACED, FAILUREREASON,
  // FAILED, no ROUTING between.
  bool unplacedFailures = false;
  // Answering a call in Skype's window holds the call in progress first (reported ONHOLD).
  bool skypeHolds = false;
  // The question about the last participant of a conference ringing in is answered with an
  // ERROR: that participant left right after Skype told the participant count.
  bool participantErrors = false;
  // The answer to CALL comes after the client's send returned, not inside it.
  bool lateCallAnswers = false;
  // The notices around a call: CONF_ID 0 before an incoming call's RINGING, the video states
  // when a call goes in progress, DURATION every second of it and once more at its end when the
  // last one is out of date, FAILUREREASON before FAILED.
  bool callNotices = false;
};

struct Call {
  int id = 0;
  std::string type;     // INCOMING_P2P, OUTGOING_P2P
  std::string partner;  // handle as written in the world
  std::string status = "UNPLACED";
  std::string videoStatus = "VIDEO_BOTH_ENABLED";
  std::string videoSendStatus = "AVAILABLE";
  int confId = 0;
  std::vector<std::string> others;  // further participants of an incoming conference
  std::int64_t startedMs = 0;
  std::int64_t answeredMs = -1;
  std::int64_t endedMs = -1;
  HoldSide hold = HoldSide::None;
  int failureReason = 0;            // FAILUREREASON: 1 misc, 3 the callee is offline
  std::int64_t durationShown = -1;  // the last DURATION notice sent
  bool answerAtOnce = false;        // Skype's automatic answering takes this incoming call
  bool participantLeft = false;     // participant-errors: a participant has left while asked
  bool routingAnswered = false;     // call-answer ROUTING: the answer to CALL said ROUTING
  bool incoming() const { return type.rfind("INCOMING", 0) == 0; }
};

struct Chat {
  std::string name;
  std::vector<std::string> members;  // handles, the own user included
  std::string status = "DIALOG";
  std::int64_t timestamp = 0;
};

struct ChatMessage {
  int id = 0;
  std::string chatName;
  std::string from;
  std::string fromDisplayName;
  std::string body;
  std::string status;  // SENDING, SENT, RECEIVED, READ
  std::string type = "SAID";
  std::string users;           // the members a member event names, blank separated
  std::int64_t timestamp = 0;  // UNIX seconds
};

// The text properties of a user by their Skype names: UserProperty knows the names of
// "GET USER" (LANGUAGE), ProfileProperty those of "GET PROFILE" (LANGUAGES). nullptr for a name
// that is not a text property.
std::string* UserProperty(User& user, std::string_view name);
std::string* ProfileProperty(User& user, std::string_view name);
// Empty when value suits the property, otherwise what is wrong (SEX and BIRTHDAY are checked).
std::string CheckPropertyValue(std::string_view name, std::string_view value);

bool IsOwnPresence(std::string_view word);   // what SET USERSTATUS accepts
bool IsUserPresence(std::string_view word);  // what ONLINESTATUS reports
bool IsActiveCallStatus(std::string_view status);
bool IsVideoStatus(std::string_view word);
bool IsChatMessageType(std::string_view word);
bool IsCallStatus(std::string_view word);  // what Skype reports as a call's STATUS

// Switches the habit of that name ("repeat-notices", ..., or "all"); false for another name.
bool SetCallHabit(CallHabits& habits, std::map<std::string, int>& statusRepeats,
                  std::string_view name, bool on);
extern const std::string_view kCallHabitNames;  // for messages: "repeat-notices, ..., all"

class World {
 public:
  World();
  // Moving keeps every user where it is; a copy would leave directory() pointing at the original.
  World(World&&) = default;
  World& operator=(World&&) = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Users. Handles are looked up without regard to ASCII case.
  User* FindUser(std::string_view handle);
  const User* FindUser(std::string_view handle) const;
  // Adds a user at the end of the directory, or returns the existing one.
  User& AddUser(std::string_view handle);
  User& own() { return *FindUser(ownHandle_); }
  const User& own() const { return *FindUser(ownHandle_); }
  const std::string& ownHandle() const { return ownHandle_; }
  bool IsOwn(std::string_view handle) const;
  // Gives the own user another Skype name; false when another user already has it.
  bool RenameOwn(std::string_view handle);
  // Every user, the own one included, in order of creation.
  const std::vector<const User*>& directory() const { return directory_; }

  // Contacts in the order they were added (buddy status 2 or 3).
  void SetBuddyStatus(User& user, int status);
  const std::vector<std::string>& contacts() const { return contacts_; }
  bool IsContact(const User& user) const { return user.buddyStatus >= kBuddyPending; }

  // Generated worlds: count users named prefix0001.. with Japanese names and mixed presence.
  void Generate(std::string_view prefix, int count, bool asContacts);

  std::string ownStatus = "ONLINE";
  bool muted = false;  // the microphone is off (MUTE ON)
  std::string defaultVideoStatus = "VIDEO_BOTH_ENABLED";
  // Skype 5.7 and later announce only some received messages with STATUS RECEIVED (every third
  // is left out here; the chat's ACTIVITY_TIMESTAMP still comes): false, as recorded. True
  // announces every message.
  bool everyMessageNotified = false;
  CallHabits habits;
  // How many times in a row a call status is reported (the answer to a SET counts as one); a
  // status not named is reported once. Filled by the habit repeat-notices, set by "repeat".
  std::map<std::string, int> statusRepeats;
  int StatusRepeats(std::string_view status) const;
  bool autoAnswer = false;          // Skype answers every incoming call itself, at once
  bool routingAnswersCall = false;  // CALL is answered "STATUS ROUTING" (Skype 2.5), not UNPLACED
  // An own call ended before it was answered is reported CANCELLED (as to clients of protocol 2
  // and above), not FINISHED.
  bool cancelledCalls = false;
  std::unordered_map<std::string, CallBehaviour> callBehaviours;  // by lower-case handle
  std::unordered_map<std::string, std::int64_t> acceptAfterMs;    // contact requests accepted
  std::unordered_map<std::string, ChatBehaviour> chatBehaviours;

  std::map<int, Call> calls;
  std::set<int> activeCalls;
  std::map<int, std::vector<int>> conferences;  // conference id -> its legs (own conferences)
  std::unordered_map<std::string, Chat> chats;
  std::unordered_map<std::string, std::string> dialogChats;  // lower-case partner -> chat name
  std::unordered_map<int, ChatMessage> messages;

 private:
  std::unordered_map<std::string, User> users_;  // by lower-case handle
  std::vector<const User*> directory_;           // entries of users_ (their addresses never change)
  std::vector<std::string> contacts_;            // handles in order of becoming contacts
  std::string ownHandle_;
};

}  // namespace parlino::skypesim
