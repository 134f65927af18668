/*
 * Turns the speech section of the settings file into a SpeechSettings and back. Loading starts
 * from a default-built object and passes each field's present value as the fallback, so a missing
 * or damaged key leaves it unchanged. Saving sets key after key in a single edit of the file's
 * text. Both take the per-kind keys from kAnnouncementKinds.
 */
#include "app/speech_settings.h"

#include <optional>
#include <string_view>

#include "app/ini_file.h"
#include "app/profile_text.h"

namespace parlino {

namespace {

// A switch is "1" or "0"; anything else (an empty value, a word, another number) is taken as
// damaged and gives the switch's default, so that a damaged file never silences a call.
bool ReadSwitch(std::string_view text, std::string_view key, bool defaultValue) {
  const std::optional<std::string> value = profile::ReadString(text, kSpeechSection, key);
  // ReadString has already removed outer blanks and one pair of quotes, so a quoted 1 is on, while
  // 01 gives the default.
  if (value == "1")
    return true;
  if (value == "0")
    return false;
  return defaultValue;
}

std::string WriteSwitch(std::string_view text, std::string_view key, bool on) {
  return profile::WriteString(text, kSpeechSection, key, on ? "1" : "0");
}

}  // namespace

SpeechSettings LoadSpeechSettings(SystemServices& system, const std::string& path) {
  // A file that cannot be read becomes empty text, where no key is found.
  const std::string text = ReadIniText(system, path).value_or(std::string());
  SpeechSettings settings;
  for (const AnnouncementKindInfo& info : kAnnouncementKinds) {
    const auto index = static_cast<std::size_t>(info.kind);
    settings.choices.spoken[index] = ReadSwitch(text, info.iniKey, settings.choices.spoken[index]);
  }
  settings.choices.presenceMarkedOnly =
      ReadSwitch(text, kPresenceMarkedOnlyKey, settings.choices.presenceMarkedOnly);
  settings.choices.bodiesHiddenWhenLocked =
      ReadSwitch(text, kHideBodiesWhenLockedKey, settings.choices.bodiesHiddenWhenLocked);
  settings.globalHotKeys = ReadSwitch(text, kGlobalHotKeysKey, settings.globalHotKeys);
  settings.windowsSpeech = ReadSwitch(text, kWindowsSpeechKey, settings.windowsSpeech);
  return settings;
}

bool SaveSpeechSettings(const SpeechSettings& settings, SystemServices& system,
                        const std::string& path) {
  return RewriteIniFile(system, path, [&](std::string_view fileText) {
    // WriteSwitch returns the whole text with one key set, so each step must build on the
    // preceding result; going back to fileText would lose the earlier switches.
    std::string text(fileText);
    for (const AnnouncementKindInfo& info : kAnnouncementKinds)
      text = WriteSwitch(text, info.iniKey, settings.choices.IsSpoken(info.kind));
    text = WriteSwitch(text, kPresenceMarkedOnlyKey, settings.choices.presenceMarkedOnly);
    text = WriteSwitch(text, kHideBodiesWhenLockedKey, settings.choices.bodiesHiddenWhenLocked);
    text = WriteSwitch(text, kGlobalHotKeysKey, settings.globalHotKeys);
    return WriteSwitch(text, kWindowsSpeechKey, settings.windowsSpeech);
  });
}

}  // namespace parlino
