#include "app/app_settings.h"

#include "app/profile_text.h"

namespace parlino {

std::string SettingsFilePath(SystemServices& system) {
  return system.ExeDirectory() + kSettingsFileName;
}

AppSettings ParseSettings(std::string_view fileText) {
  AppSettings settings;
  for (const auto& f : kSettingFields) {
    settings.*f.field = profile::ReadInt(fileText, kSettingsSection, f.key, f.defaultValue);
  }
  return settings;
}

std::string UpdateSettingsText(std::string_view fileText, const AppSettings& settings) {
  std::string text(fileText);
  for (const auto& f : kSettingFields) {
    text = profile::WriteString(text, kSettingsSection, f.key, std::to_string(settings.*f.field));
  }
  return text;
}

void LoadSettings(AppSettings& settings, SystemServices& system, const std::string& path) {
  settings = ParseSettings(system.ReadFile(path).value_or(std::string()));
}

int ReadDebugSwitch(SystemServices& system, const std::string& path) {
  return profile::ReadInt(system.ReadFile(path).value_or(std::string()), kSettingsSection,
                          kDebugModeKey, 0);
}

bool SaveSettings(const AppSettings& settings, SystemServices& system, const std::string& path) {
  const auto current = system.ReadFile(path);
  // A file that exists but cannot be read is left alone rather than replaced by our six keys.
  if (!current && system.FileExists(path))
    return false;
  return system.WriteFileAtomic(path,
                                UpdateSettingsText(current.value_or(std::string()), settings));
}

}  // namespace parlino
