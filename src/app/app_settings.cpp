/*
 * Moves the program's options between an AppSettings object and the text of an INI file. Loading
 * and saving both walk kSettingFields, so an option added to that table needs no further code
 * here. They reach the file through ReadIniText and RewriteIniFile, which deal with its encoding,
 * while the profile functions find and edit single lines.
 */
#include "app/app_settings.h"

#include "app/ini_file.h"
#include "app/profile_text.h"

namespace parlino {

std::string SettingsFilePath(SystemServices& system) {
  return system.ExeDirectory() + kSettingsFileName;
}

AppSettings ParseSettings(std::string_view fileText) {
  AppSettings settings;
  for (const auto& f : kSettingFields) {
    // The default comes from the table, not the struct's initializer: with empty text ViewMode
    // becomes 1, not 0.
    settings.*f.field = profile::ReadInt(fileText, kSettingsSection, f.key, f.defaultValue);
  }
  return settings;
}

std::string UpdateSettingsText(std::string_view fileText, const AppSettings& settings) {
  std::string text(fileText);
  for (const auto& f : kSettingFields) {
    // Each call returns the whole text with one key set, and the next key is edited in that
    // result.
    text = profile::WriteString(text, kSettingsSection, f.key, std::to_string(settings.*f.field));
  }
  return text;
}

void LoadSettings(AppSettings& settings, SystemServices& system, const std::string& path) {
  settings = ParseSettings(ReadIniText(system, path).value_or(std::string()));
}

int ReadDebugSwitch(SystemServices& system, const std::string& path) {
  return profile::ReadInt(system.ReadFile(path).value_or(std::string()), kSettingsSection,
                          kDebugModeKey, 0);
}

std::optional<std::string> ReadUserSetting(SystemServices& system, const std::string& path,
                                           std::string_view key) {
  const std::optional<std::string> text = ReadIniText(system, path);
  if (!text)
    return std::nullopt;
  return profile::ReadString(*text, kSettingsSection, key);
}

bool SaveSettings(const AppSettings& settings, SystemServices& system, const std::string& path) {
  return RewriteIniFile(system, path,
                        [&](std::string_view text) { return UpdateSettingsText(text, settings); });
}

}  // namespace parlino
