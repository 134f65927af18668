#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_services.h"

namespace parlino {

// The user's options, read once at start and written once at shutdown. Every consumer compares
// a field with 1 or with 0; other values are kept as read.
struct AppSettings {
  int ViewMode = 0;
  int NoOffline = 0;
  int noskypewindow = 0;
  int videoautostart = 0;
  int tasktray = 0;
  int onlymessage = 0;
};

// One option as it is stored: its field, its key in the section "General", and the value used
// when the key is missing. The table order is the order of reading and writing.
struct SettingField {
  int AppSettings::*field;
  const char* key;
  int defaultValue;
};

inline constexpr const char* kSettingsSection = "General";
inline constexpr const char* kSettingsFileName = "Parlino.ini";

inline constexpr std::array<SettingField, 6> kSettingFields{{
    {&AppSettings::ViewMode, "ViewMode", 1},
    {&AppSettings::NoOffline, "NoOffline", 0},
    {&AppSettings::noskypewindow, "noskypewindow", 0},
    {&AppSettings::videoautostart, "videoautostart", 0},
    {&AppSettings::tasktray, "tasktray", 0},
    {&AppSettings::onlymessage, "onlymessage", 0},
}};

// "Parlino.ini" beside the executable.
std::string SettingsFilePath(SystemServices& system);

// Fills every field from the file; a missing file or key gives the field's default.
void LoadSettings(AppSettings& settings, SystemServices& system, const std::string& path);

// Writes every field into the file, keeping whatever else the file holds. The file is replaced
// as a whole (temporary file and rename). Returns false when it could not be written.
bool SaveSettings(const AppSettings& settings, SystemServices& system, const std::string& path);

// The debug switch: "debugMode" in the section "General", 0 when missing. Only read, never
// written: a user turns it on by adding "debugMode=1" to the file while the program is not
// running.
inline constexpr const char* kDebugModeKey = "debugMode";
int ReadDebugSwitch(SystemServices& system, const std::string& path);

// A value only the user writes (the program reads it and never writes it): key in the section
// "General", blanks trimmed; none when the file or the key is missing.
std::optional<std::string> ReadUserSetting(SystemServices& system, const std::string& path,
                                           std::string_view key);

// The same on file contents (code page 932 text), for callers that hold the text already.
AppSettings ParseSettings(std::string_view fileText);
std::string UpdateSettingsText(std::string_view fileText, const AppSettings& settings);

}  // namespace parlino
