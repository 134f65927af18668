#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/speech_library.h"
#include "platform/system_services.h"
#include "speech/announcement_kinds.h"

namespace parlino {

// What the user chose in "読み上げ設定": a switch per kind (indexed by AnnouncementKind).
struct SpeechChoices {
  std::array<bool, kAnnouncementKindCount> spoken{};
  // Presence announcements only for contacts the user marked in the contact list.
  bool presenceMarkedOnly = false;
  // While the Windows session is locked, chat messages are told by sender and window only, their
  // bodies kept for the user to read after unlocking.
  bool bodiesHiddenWhenLocked = true;

  static SpeechChoices Defaults();
  bool IsSpoken(AnnouncementKind kind) const { return spoken[static_cast<std::size_t>(kind)]; }
};

// One announcement as a window hands it over. subject names what it is about (a Skype name for
// presence, the chat window's number in decimal for a chat message, empty for a chat that got no
// window); it groups a burst into one summary and lets a newer presence announcement of the
// same subject drop an older one not yet spoken.
struct Announcement {
  AnnouncementKind kind;
  std::string text;  // UTF-8
  std::string subject;
};

// One spoken announcement as the history window lists it, newest first.
struct SpokenAnnouncement {
  SystemServices::LocalTime at;
  AnnouncementKind kind;
  std::string text;
};

// The one way anything is spoken. Decides by kind whether, when and how an announcement reaches
// the speech library: switched-off kinds say nothing; calls stop lower speech and go first;
// bursts of chat or presence become one summary; stale presence is dropped; what was spoken is
// kept for repeating and for the history window. Lives on the user-interface thread.
//
// When each is said. The companion gives no end-of-speech signal, so the Announcer keeps an
// estimated end of everything it handed over (EstimatedSpeakingMs, added up as if the companion
// queued each text behind the last).
// - Call announcements (calls, conference, logout) are said at once. Lower speech still playing
//   is stopped first; an earlier call announcement is not, the new one follows it.
// - The user's own read-outs and the chat windows' notices are said at once, behind whatever
//   plays; they stop nothing and never wait.
// - A chat announcement is said at once only into silence: when nothing is estimated to play and
//   no chat waits, and its window has not sent more than kChatBurstCount in kChatBurstWindowMs.
//   Otherwise it waits. Waiting chat is said by Pump once the estimated speech is over, the
//   oldest first; a group (the messages of one chat window, on show or not, or of the chats that
//   got no window) with kSummaryMinimum or more waiting is said as one summary counting all of
//   them, and a group's later messages only add to that count. A flood from W windows therefore
//   yields one summary per window in turn, and a message is covered by the announcement that
//   says or counts it no later than what plays when it arrives, one announcement of each
//   window and one Pump period: with messages of M ms and summaries of S ms, about M + W * S
//   (the unit tests hold a minute of 5 messages a second, from one window and from three, to
//   it). A window that sends fewer has its messages said one by one, each group at most
//   kSummaryMinimum - 1 of them before its summary.
// - A call in between stops the chat being said (it is in the history), and waiting chat follows
//   the call's estimated end; the call itself never waits for chat.
// - Presence waits for its gather window and for the chat: during a chat flood it is said only
//   when no chat waits. It cannot grow meanwhile: a contact waits with one change at most.
class Announcer {
 public:
  static constexpr std::size_t kHistorySize = 200;

  // How long the companion takes to say a text. It gives no end-of-speech signal, so the time is
  // estimated: Japanese synthesis at its usual speed says about eight characters of mixed kana
  // and kanji a second (a kanji carries two morae, a kana one, at seven to eight morae a
  // second), and each text costs about half a second more for the engine to start and for the
  // pause after it. Over-estimating only delays waiting chat and presence a little; under-
  // estimating lets them start while a call announcement is still heard.
  static constexpr std::uint32_t kMsPerCharacter = 125;
  static constexpr std::uint32_t kMsPerText = 500;

  // A burst of chat messages: more than kChatBurstCount messages of one chat window within
  // kChatBurstWindowMs. Three messages of about thirty characters already fill ten seconds of
  // speech; what comes on top of them waits and is summarised.
  static constexpr std::size_t kChatBurstCount = 3;
  static constexpr std::uint32_t kChatBurstWindowMs = 10000;

  // Presence is gathered: it waits until no presence change arrived for kPresenceQuietMs, or
  // until the oldest waited kPresenceMaxWaitMs, so that a login's flood is heard as one summary.
  static constexpr std::uint32_t kPresenceQuietMs = 1000;
  static constexpr std::uint32_t kPresenceMaxWaitMs = 15000;

  // Waiting announcements of one group (a chat window's messages, contacts coming online,
  // contacts going offline) are summarised from this many on; fewer are spoken one by one.
  static constexpr std::size_t kSummaryMinimum = 3;
  // Chat announcements waiting behind speech, at most: a group's messages wait as one count once
  // they will be summarised, so only a window added and a group's first few messages wait as
  // entries of their own; past this many the oldest of what is never summarised goes unsaid.
  static constexpr std::size_t kMaxWaitingChat = 100;

  Announcer(SpeechLibrary& library, SystemServices& system);

  // Waiting announcements of kinds now switched off are dropped.
  void SetChoices(const SpeechChoices& choices);
  const SpeechChoices& Choices() const { return choices_; }

  // The Skype names the user marked in the contact list; with presenceMarkedOnly only their
  // presence is announced.
  void SetMarkedContacts(std::set<std::string> skypeNames);
  const std::set<std::string>& MarkedContacts() const { return marked_; }

  // Hands an announcement over: spoken now, queued behind speech still playing, or merged into
  // a summary, as its kind's priority says.
  void Announce(Announcement announcement);

  // Stops what is being spoken and speaks announcement at once, when its kind is spoken (the
  // Tab read-out); a switched-off kind neither stops nor speaks.
  void StopAndAnnounce(Announcement announcement);

  // Speaks whatever queued announcements are due now; the main window calls it on a short timer.
  void Pump();

  // True while announcements wait for Pump.
  bool HasPending() const { return !pendingChat_.empty() || !presenceWaiting_.empty(); }
  // The number of announcements waiting for Pump, chat and presence together.
  std::size_t WaitingCount() const { return pendingChat_.size() + presenceWaiting_.size(); }

  // Called whenever an announcement starts waiting, so that the owner can start the timer that
  // calls Pump (and stop it once HasPending is false again).
  void SetPendingListener(std::function<void()> listener) {
    pendingListener_ = std::move(listener);
  }

  // Stops what is being spoken (the Tab read-out does this before speaking a field).
  void Stop();

  // Speaks the last spoken announcement again; nothing when none was spoken yet.
  void RepeatLast();

  // Speaks kind's example, even when the kind is switched off ("試聴(&P)").
  void SpeakExample(AnnouncementKind kind);

  // Newest first, at most kHistorySize.
  const std::deque<SpokenAnnouncement>& History() const { return history_; }

  // Called with each announcement as it joins the history (an open history window adds its row).
  void SetHistoryListener(std::function<void(const SpokenAnnouncement&)> listener) {
    historyListener_ = std::move(listener);
  }

  // The estimated time the companion takes to say text (UTF-8).
  static std::uint32_t EstimatedSpeakingMs(std::string_view text);

 private:
  struct Waiting {
    Announcement announcement;
    std::uint32_t arrivedAt;
    std::size_t count = 1;     // with the later ones of its summary group folded into it
    std::uint64_t serial = 0;  // presence: its entry in presenceWaiting_
  };

  void Settle(std::uint32_t now);
  void SpeakCall(const Announcement& announcement);
  void SpeakNow(AnnouncementKind kind, const std::string& text, bool keepInHistory);
  void Remember(AnnouncementKind kind, const std::string& text);
  void Wait(std::deque<Waiting>& queue, Announcement announcement);
  void WaitChat(Announcement announcement);
  bool IsChatBurst(const Announcement& announcement, std::uint32_t now);
  void DropStalePresence(const std::string& subject);
  bool IsLivePresence(const Waiting& waiting) const;
  bool PumpChat();
  bool PumpPresence(std::uint32_t now);

  SpeechLibrary& library_;
  SystemServices& system_;
  SpeechChoices choices_ = SpeechChoices::Defaults();
  std::set<std::string> marked_;
  std::deque<SpokenAnnouncement> history_;
  std::function<void()> pendingListener_;
  std::function<void(const SpokenAnnouncement&)> historyListener_;

  // Estimated ends (tick counts) of everything handed to the companion, and of the lower
  // announcements among it.
  std::uint32_t speakingUntil_ = 0;
  std::uint32_t lowerUntil_ = 0;

  std::deque<Waiting> pendingChat_;
  // Presence waits in order of arrival; a contact's newer change makes its older entry stale,
  // which is only forgotten in presenceWaiting_ (a keyed lookup, however many wait) and leaves
  // the queue when the queue is next walked.
  std::deque<Waiting> pendingPresence_;
  std::unordered_map<std::string, std::uint64_t> presenceWaiting_;  // subject -> live serial
  std::uint64_t presenceSerial_ = 0;
  std::uint32_t lastPresenceArrival_ = 0;
  std::map<std::string, std::deque<std::uint32_t>> chatArrivals_;  // by chat window
};

}  // namespace parlino
