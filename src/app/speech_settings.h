#pragma once

#include <string>

#include "platform/system_services.h"
#include "speech/announcer.h"

namespace parlino {

// What "読み上げ設定" keeps, in the section "Speech" of "Parlino.ini": a switch per kind of
// announcement (the keys of kAnnouncementKinds), and the two choices that take something from
// outside the program and are therefore off until the user turns them on; and whether chat bodies
// are kept quiet while the session is locked (on until the user turns it off).
struct SpeechSettings {
  SpeechChoices choices = SpeechChoices::Defaults();
  bool globalHotKeys = false;  // "GlobalHotKeys": keys that work from any program
  bool windowsSpeech =
      false;  // "WindowsSpeech": speak through Windows' own speech, not the companion
};

inline constexpr const char* kSpeechSection = "Speech";
// The keys besides the kinds' own; every value is 1 (on) or 0 (off).
inline constexpr const char* kPresenceMarkedOnlyKey = "PresenceMarkedOnly";
inline constexpr const char* kGlobalHotKeysKey = "GlobalHotKeys";
inline constexpr const char* kWindowsSpeechKey = "WindowsSpeech";
inline constexpr const char* kHideBodiesWhenLockedKey = "HideChatWhenLocked";

// Missing file or keys give the defaults above; so does a value other than "1" or "0".
SpeechSettings LoadSpeechSettings(SystemServices& system, const std::string& path);

// Writes the section, keeping whatever else the file holds (the file is replaced as a whole:
// temporary file and rename); false when it could not be written.
bool SaveSpeechSettings(const SpeechSettings& settings, SystemServices& system,
                        const std::string& path);

}  // namespace parlino
