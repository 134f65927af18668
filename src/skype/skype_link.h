#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/skype_transport.h"
#include "platform/system_services.h"
#include "platform/window_handle.h"
#include "skype/command_ledger.h"
#include "skype/skype_event.h"
#include "skype/skype_records.h"
#include "skype/skype_vocabulary.h"

namespace parlino {

// A keypad tone sent to a call, until Skype echoes or refuses it.
struct DtmfSent {
  std::string callId;
  std::string key;
};

// The program's one client of the Skype desktop API: the discover/attach handshake, the
// transport in both directions, the reply rules that turn every inbound text into a SkypeEvent,
// the caches those rules fill, and the command catalogue. Everything runs on the user-interface
// thread. The caches and flags are plain members: the main window and the dialogs read them and
// set the few flags that belong to them.
class SkypeLink {
 public:
  // Shows a modal message box on the owner's window (text, caption, mb:: flags).
  using MessageBoxFn =
      std::function<void(std::string_view text, std::string_view caption, unsigned flags)>;

  static constexpr unsigned kLoggedOutMessage = 0x8001;  // sent to the owner on logout
  static constexpr unsigned kSentEchoMessage = 0x8002;   // sent to the owner per delivered command
  static constexpr std::size_t kMaxCommandBytes = 4095;  // longer commands are not sent
  static constexpr std::size_t kMaxInboundBytes = 1024 * 1024;  // longer texts are dropped
  static constexpr std::size_t kDisplayUnits = 1024;            // UTF-16 units of a display copy
  static constexpr std::size_t kConferenceLegSlots = 10;
  static constexpr std::size_t kParticipantSlots = 10;  // CONF_PARTICIPANT indexes 0 to 9
  // What a PING's sender wants of its PONG (CommandLedger::Entry::tag).
  static constexpr int kShutdownPing = 1;  // the link ends: the PONG detaches
  static constexpr int kAlivePing = 2;     // CheckSkypeAlive: the PONG is event 1010
  // A question about a call carries its purpose (purpose::Code) as kCallQueryTag + purpose: the
  // call's record holds only the purpose of the last question, and its answer may come after a
  // later one was asked.
  static constexpr int kCallQueryTag = 100000;

  SkypeLink(SkypeTransport& transport, SystemServices& system, MessageBoxFn messageBox,
            WindowHandle owner, int echoOutgoing);
  SkypeLink(const SkypeLink&) = delete;
  SkypeLink& operator=(const SkypeLink&) = delete;

  // --- Connection and transport ---

  // Broadcasts the discover message with the owner as wParam.
  void Discover();
  // Handles the attach message: status is its lParam, window its wParam. Returns 4 on success
  // (window becomes skypeWindow), 2 pending authorisation, 1 refused (A002 shown once), 3 not
  // available, 5 API available again (discover now), 0 anything else. Refused or not available
  // from the attached Skype detaches as a logout does; a status from a second Skype while one is
  // attached is ignored (0).
  static constexpr std::intptr_t kApiAvailable = 0x8001;
  int OnAttachStatus(std::intptr_t status, WindowHandle window);
  // Sends one command (UTF-8, up to its first zero byte). 0 when it is empty or longer than
  // kMaxCommandBytes (nothing is sent or logged); otherwise 1, also when detached. When Skype's
  // window does not answer (gone, or hung past the transport's time limit) the link detaches
  // and tells the owner as for a logout (kLoggedOutMessage). While sends are held the command
  // waits in the outbox instead; it is entered in the ledger, logged and checked against the
  // open searches only when it really goes out.
  int Send(std::string_view command);
  // Whether commands wait in the outbox (hold) or go out at once; returns what was in force.
  // The owner holds sends while its handlers run and sends the outbox once they have returned.
  bool HoldSends(bool hold) { return std::exchange(holdSends_, hold); }
  // Sends the oldest command of the outbox; false when the outbox is empty. A command that would
  // change a call Skype told over since it was held (hang up, answer, hold, video) is dropped
  // instead. A detach (logout,
  // Skype gone, another Skype attached) empties the outbox: its commands were meant for a Skype
  // that is no longer there.
  bool SendNextHeld();
  std::size_t OutboxSize() const { return outbox_.size(); }
  void DropOutbox() { outbox_.clear(); }
  // Sends the searches held back while another search awaited the same shape of answer, as far
  // as they no longer collide. The main window calls it after each text it handled.
  void SendHeldSearches();
  // Whether a command is on the wire (a text that comes now comes inside that send).
  bool Sending() const { return sendDepth_ > 0; }
  // How many inbound texts Decode has read so far.
  std::uint64_t TextsRead() const { return textsRead_; }
  // Decodes the exactly cbData bytes of an inbound WM_COPYDATA and runs the reply rules. Leading
  // blanks and a command id ("#7 ") are not part of the text the rules read.
  SkypeEvent Decode(std::string_view bytes);
  // The event of a status Skype told of the user's own call before its partner showed it was
  // that call (OutgoingRouting's value), read again as a notice now that it is known; nothing
  // when Skype has told a newer status since.
  SkypeEvent RetellStatus(std::string_view callId, std::string_view word);
  // While the rules read a text: the ledger's entry it answers; nullptr for a notice.
  const CommandLedger::Entry* Answering() const { return answering_ ? &*answering_ : nullptr; }
  // 1 when Skype's install path was found (kept in skypePath); else 0 after the I001 message.
  int IsSkypeInstalled();
  // User-typed text in the form the wire carries: valid UTF-8 (invalid bytes become U+FFFD).
  static std::string ToUtf8(std::string_view text);
  // The inbound bytes as text for display, at most kDisplayUnits UTF-16 units, not interpreted.
  static std::string ToDisplayText(std::string_view bytes);
  // Appends "[tick] " + text to "debug.log" in the current directory, in code page 932 with CR LF
  // line ends. A file that cannot be written loses the line silently.
  void AppendDebugLog(std::string_view text);

  // --- Command catalogue: each records what its reply needs, then sends ---

  void RequestCurrentUserHandle();
  void RequestUserStatus();
  void SetUserStatus(std::string_view word);
  void SearchActiveCalls(int mode);
  // The shutdown's PING: its PONG detaches the link (every other PONG leaves it attached).
  void Ping();
  // A PING whose PONG only tells that Skype still answers (event 1010); the link stays attached.
  void CheckSkypeAlive();

  void SearchFriends();
  void RequestOnlineStatus(std::string_view handle);
  void RequestFriendFullName(std::string_view handle);
  void SearchUsers(std::string_view text);
  void RequestSearchFullName(std::string_view handle);
  void RequestSearchCountry(std::string_view handle);
  void RequestSearchCity(std::string_view handle);
  void RequestSearchLanguage(std::string_view handle);
  void AddContact(std::string_view handle);
  void RemoveContact(std::string_view handle);
  void RequestUserProperty(std::string_view handle, std::string_view property);

  void RequestOwnProfile(std::string_view property);
  void SetOwnProfile(std::string_view property, std::string_view value);

  void PlaceCall(std::string_view handle);
  // Calls up to ten invitees at once; the list ends at the first empty handle after the first.
  void PlaceConferenceCall(std::span<const std::string> handles);
  void EndCall(std::string_view callId, int marker);
  void HoldCall(std::string_view callId);
  void ResumeCall(std::string_view callId);
  void RequestCallStatus(std::string_view callId);
  void RequestPartnerHandle(std::string_view callId, int purpose);
  void RequestPartnerDisplayName(std::string_view callId, int purpose);
  void RequestCallType(std::string_view callId, int purpose);
  void RequestParticipantCount(std::string_view callId, int purpose);
  void RequestParticipant(std::string_view callId, int participant, int purpose);
  void RequestConferenceId(std::string_view callId, int purpose);
  void RequestVideoStatus(std::string_view callId, int purpose);
  void StartVideo(std::string_view callId);
  void StopVideo(std::string_view callId);

  void CreateChat(std::string_view handle);
  // 0 when the message could not go out at all (see Send); else 1, and Skype's answer is awaited
  // in chatMessagesAwaitingReply.
  int SendChatMessage(std::string_view chatName, std::string_view text);
  void RequestMessageChatName(std::string_view messageId);
  void RequestMessageSender(std::string_view messageId);
  void RequestMessageTimestamp(std::string_view messageId);
  void RequestMessageBody(std::string_view messageId);
  void RequestMessageType(std::string_view messageId);
  void RequestMessageUsers(std::string_view messageId);
  // "SEARCH MISSEDCHATMESSAGES": the messages Skype holds unread, also those it never announced.
  void SearchMissedMessages();
  // "SET USER <handle> ISAUTHORIZED TRUE" (accept) or "... FALSE" (decline), awaited in
  // authorizationsAwaited.
  void AnswerContactRequest(std::string_view handle, bool accept);
  void OpenFileTransfer(std::string_view handle);
  // "SET MUTE ON" (the microphone off) or "SET MUTE OFF", awaited in muteAnswersAwaited.
  void SetMute(bool on);
  // "SET CALL <id> DTMF <key>" (key: 0 to 9, * or #), awaited in dtmfAwaited.
  void SendDtmf(std::string_view callId, char key);

  // --- Connection ---
  WindowHandle ownerWindow = 0;
  WindowHandle skypeWindow = 0;  // Skype's API window; 0 while detached
  unsigned attachMessage = 0;    // the registered "SkypeControlAPIAttach"
  int echoOutgoing = 0;
  int refusalShown = 0;
  // The commands that await Skype's answer, in the order sent.
  CommandLedger ledger;

  // --- Flags and modes ---
  int friendSearchPending = 0;
  int friendListUpdated = 0;
  int friendPollEnabled = 0;    // kept by the main window
  int friendStatusesKnown = 0;  // kept by the main window
  int userSearchPending = 0;
  int videoCapable = 0;     // kept by the main window
  int activeCallsMode = 0;  // kActiveCallsPollMode for the periodic poll

  // --- Outgoing calls ---
  RequestMark pendingCall;        // text1 = callee after PlaceCall, until its first ROUTING
  RequestMark pendingConference;  // text1 = first invitee, until the first ROUTING
  // The people invited to the conference placed last, in the order of its CALL.
  std::array<std::string, kConferenceLegSlots> conferenceInvitees{};
  std::array<ConferenceLeg, kConferenceLegSlots> conferenceLegs{};

  // --- Requests and calls ---
  // The search detail awaited: text1 = the hit it is about, text3 = the property asked for.
  RequestMark searchDetailRequest;
  int alivePingsAwaited = 0;  // PINGs of CheckSkypeAlive whose PONG has not come
  // Own-profile requests and updates: text2 = Skype's refusal ("<code> <text>"), else empty.
  // Every mark of these three maps carries its order, so that a refusal that Skype sends after
  // the send returned is matched to the oldest request still waiting.
  std::map<std::string, RequestMark> profileRequests;       // by own-profile property
  std::map<std::string, RequestMark> profileUpdates;        // by own-profile property
  std::map<std::string, RequestMark> userPropertyRequests;  // by user property
  std::uint64_t requestsMarked = 0;                         // the last order given
  std::map<std::string, RequestMark> incomingCalls;         // by call id; text3 "-" = identified
  std::map<std::string, CallRecord> calls;                  // by call id
  // Calls Skype has reported ended stay known, so that a late answer about one (its partner, a
  // participant) is recognised as late and dropped; only the endedCallsKept that ended last do,
  // older ones are forgotten together with their incoming-call marks. A CALLS reply names at
  // most a hundred calls, and the main window asks about no more at once, so no more than that
  // can have ended while an answer about them is still on its way. Live calls are never
  // forgotten; when Skype is gone (SkypeGone), every call still live counts as ended.
  static constexpr std::size_t kEndedCallsKept = 100;
  std::size_t endedCallsKept = kEndedCallsKept;
  // Chat messages sent and not yet answered, oldest first (Skype answers in the order sent): a
  // refusal gives the text back to its chat. At most kChatMessagesAwaited are kept.
  static constexpr std::size_t kChatMessagesAwaited = 16;
  std::deque<SentChatMessage> chatMessagesAwaitingReply;
  // Messages whose property was asked for (GET CHATMESSAGE) and not yet given, oldest first, so
  // that a refusal after the send is matched to its message. At most kChatMessageQueriesAwaited.
  static constexpr std::size_t kChatMessageQueriesAwaited = 16;
  std::deque<std::string> chatMessageQueries;
  // Partners of CHAT CREATE commands not yet answered, oldest first (at most
  // kChatCreatesAwaited): the chat Skype opens for one is its answer, a refusal gives it back.
  static constexpr std::size_t kChatCreatesAwaited = 16;
  std::deque<std::string> chatCreatesAwaited;
  int missedMessagesSearchPending = 0;  // SEARCH MISSEDCHATMESSAGES sent and not answered
  // Contact requests waiting for the user's answer: Skype name -> the request's text.
  std::map<std::string, std::string> contactRequests;
  // Answers to contact requests sent and not yet confirmed (Skype names, oldest first).
  std::deque<std::string> authorizationsAwaited;
  // SET MUTE commands not yet answered.
  int muteAnswersAwaited = 0;
  // Keypad tones sent and not yet echoed, oldest first (at most kDtmfAwaited).
  static constexpr std::size_t kDtmfAwaited = 32;
  std::deque<DtmfSent> dtmfAwaited;
  int conferenceActive = 0;
  int conferenceLegCount = 0;
  int conferenceLegsSeen = 0;

  // --- Profiles ---
  UserInfo ownProfile;
  UserInfo viewedProfile;

  // --- Contacts and identity ---
  std::vector<std::string> friendList;
  std::vector<std::string> searchResults;
  std::string currentUserHandle;
  std::string skypeVersion;
  std::string skypePath;
  std::string userStatus;         // own presence word; empty until the first USERSTATUS reply
  std::string userSearchCommand;  // the SEARCH USERS of the current search
  std::string lastErrorCode;
  std::string lastErrorText;
  // The contacts of friendList and those Skype added since (BUDDYSTATUS); nobody else.
  std::map<std::string, ContactInfo> friends;
  // The hits of the current search only: fullName, country, city, language.
  std::map<std::string, UserInfo> searchDetails;

 private:
  // Skype ended, logged out or stopped answering: detach and tell the owner.
  void SkypeGone();
  // "GET USER <handle> <property>" for a search hit, remembered as the detail awaited.
  void RequestSearchDetail(std::string_view handle, std::string_view property);
  // "GET CHATMESSAGE <id> <property>", remembered in chatMessageQueries until answered.
  void QueryChatMessage(std::string_view messageId, std::string_view property);

  // Notes a status notice's final word in its call's endedOrder and keeps the ended calls within
  // endedCallsKept (see calls).
  void ForgetOldEndedCalls(std::string_view text);
  // Forgets the calls that ended first, with their incoming-call marks, beyond endedCallsKept.
  void KeepEndedCallsWithinBound();

  SkypeTransport& transport_;
  SystemServices& system_;
  std::uint64_t callsEnded_ = 0;  // the last CallRecord::endedOrder given
  // Send with what the sender wants of the answer (a ledger tag).
  int SendTagged(std::string_view command, int tag);
  // Puts a valid command on the wire (or back among the held searches), as SendTagged describes.
  void Transmit(std::string_view command, int tag);
  bool ChangesEndedCall(std::string_view command) const;
  struct HeldCommand {
    std::string command;
    int tag = 0;
  };
  std::deque<HeldCommand> outbox_;  // commands sent while sends were held, oldest first
  bool holdSends_ = false;
  std::uint64_t textsRead_ = 0;                    // see TextsRead()
  std::optional<CommandLedger::Entry> answering_;  // see Answering()
  // Searches not sent yet: their answer could not be told from an open search's.
  std::deque<std::string> heldSearches_;
  int sendDepth_ = 0;  // commands being sent, one inside another
  bool sendingHeld_ = false;
  std::unique_ptr<AppendOnlyFile> debugLog_;  // "debug.log", opened at the first line
  MessageBoxFn messageBox_;
};

}  // namespace parlino
