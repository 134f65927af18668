#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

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
// presence, the chat window's number for a chat message); it groups a burst into one summary
// and lets a newer presence announcement of the same subject drop an older one not yet spoken.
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

  Announcer(SpeechLibrary& library, SystemServices& system);

  void SetChoices(const SpeechChoices& choices) { choices_ = choices; }
  const SpeechChoices& Choices() const { return choices_; }

  // Hands an announcement over: spoken now, queued behind speech still playing, or merged into
  // a summary, as its kind's priority says.
  void Announce(Announcement announcement);

  // Speaks whatever queued announcements are due now; the main window calls it on a short timer.
  void Pump();

  // Stops what is being spoken (the Tab read-out does this before speaking a field).
  void Stop();

  // Speaks the last spoken announcement again; nothing when none was spoken yet.
  void RepeatLast();

  // Speaks kind's example, even when the kind is switched off ("試聴(&P)").
  void SpeakExample(AnnouncementKind kind);

  // Newest first, at most kHistorySize.
  const std::deque<SpokenAnnouncement>& History() const { return history_; }

 private:
  SpeechLibrary& library_;
  SystemServices& system_;
  SpeechChoices choices_ = SpeechChoices::Defaults();
  std::deque<SpokenAnnouncement> history_;
};

}  // namespace parlino
