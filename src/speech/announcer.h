#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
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

  static SpeechChoices Defaults();
  bool IsSpoken(AnnouncementKind kind) const { return spoken[static_cast<std::size_t>(kind)]; }
};

// One announcement as a window hands it over. subject names what it is about (a Skype name for
// presence, the chat window's number in decimal for a chat message); it groups a burst into one
// summary and lets a newer presence announcement of the same subject drop an older one not yet
// spoken.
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
  // Chat announcements waiting behind speech, at most: the messages of a window wait as one
  // count once they will be summarised, so this bounds the others (messages of chats without a
  // window, chat notices), of which the oldest are dropped. A hundred already take minutes to say.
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
  bool HasPending() const { return !pendingChat_.empty() || !pendingPresence_.empty(); }
  // The number of announcements waiting for Pump, chat and presence together.
  std::size_t WaitingCount() const { return pendingChat_.size() + pendingPresence_.size(); }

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
    std::size_t count = 1;  // with the later ones of its summary group folded into it
  };

  void Settle(std::uint32_t now);
  void SpeakCall(const Announcement& announcement);
  void SpeakNow(AnnouncementKind kind, const std::string& text, bool keepInHistory);
  void Remember(AnnouncementKind kind, const std::string& text);
  void Wait(std::deque<Waiting>& queue, Announcement announcement);
  void WaitChat(Announcement announcement);
  bool IsChatBurst(const Announcement& announcement, std::uint32_t now);
  void DropStalePresence(const std::string& subject);
  bool PumpChat();
  bool PumpPresence(std::uint32_t now);
  bool CallStillPlaying(std::uint32_t now) const;

  SpeechLibrary& library_;
  SystemServices& system_;
  SpeechChoices choices_ = SpeechChoices::Defaults();
  std::set<std::string> marked_;
  std::deque<SpokenAnnouncement> history_;
  std::function<void()> pendingListener_;
  std::function<void(const SpokenAnnouncement&)> historyListener_;

  // Estimated ends (tick counts) of everything handed to the companion, and of the call
  // announcements and the lower ones among it.
  std::uint32_t speakingUntil_ = 0;
  std::uint32_t callUntil_ = 0;
  std::uint32_t lowerUntil_ = 0;

  std::deque<Waiting> pendingChat_;
  std::deque<Waiting> pendingPresence_;
  std::uint32_t lastPresenceArrival_ = 0;
  std::map<std::string, std::deque<std::uint32_t>> chatArrivals_;  // by chat window
};

}  // namespace parlino
