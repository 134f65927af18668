#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/system_services.h"

namespace parlino::testing {

// An in-memory machine: named mutexes, window properties, a registry value and files.
class FakeSystemServices : public SystemServices {
 public:
  MutexResult CreateOwnedMutex(std::string_view name) override {
    // Looked up before the insert, or the name would always seem to exist already. A second create
    // without a release reports true, and so does a name a test put into existingMutexes
    // beforehand to play another running program.
    const bool existed = existingMutexes.count(std::string(name)) != 0;
    existingMutexes.insert(std::string(name));
    ownedMutexes.insert(std::string(name));
    events.push_back("create mutex " + std::string(name));
    return {true, existed};
  }
  void ReleaseOwnedMutex(std::string_view name) override {
    // Both sets lose the name, so MutexExists turns false at once and the next create reports a
    // new mutex.
    ownedMutexes.erase(std::string(name));
    existingMutexes.erase(std::string(name));
    events.push_back("release mutex " + std::string(name));
  }
  bool MutexExists(std::string_view name) override {
    return existingMutexes.count(std::string(name)) != 0;
  }

  void SetWindowProperty(WindowHandle window, std::string_view name, std::intptr_t value) override {
    properties[{window, std::string(name)}] = value;
  }
  WindowHandle FindWindowWithProperty(std::string_view name, std::intptr_t value,
                                      WindowHandle exclude) override {
    // The map is ordered by window first, so when several windows match, the one with the lowest
    // handle is returned. 0 means that none matched.
    for (const auto& [key, v] : properties) {
      if (key.second == name && v == value && key.first != exclude)
        return key.first;
    }
    return 0;
  }
  WindowHandle FindTopLevelWindowByClass(std::string_view className) override {
    auto it = windowsByClass.find(std::string(className));
    return it == windowsByClass.end() ? 0 : it->second;
  }
  void RestoreAndActivate(WindowHandle window) override { restored.push_back(window); }
  void ForceForeground(WindowHandle window) override { forcedForeground.push_back(window); }
  bool IsWindowVisible(WindowHandle window) override { return visibleWindows.count(window) != 0; }
  void CloseWindow(WindowHandle window) override { closedWindows.push_back(window); }

  std::optional<std::string> ReadSkypePath() override { return skypePath; }

  std::string ExeDirectory() override { return exeDirectory; }
  std::string StartupFolder() override { return startupFolder; }
  std::string DocumentsFolder() override { return documentsFolder; }

  std::optional<std::string> ReadFile(std::string_view path) override {
    auto it = files.find(std::string(path));
    // A path in unreadable still counts as existing for FileExists, which lets a test tell a
    // missing file from one that cannot be read.
    if (it == files.end() || unreadable.count(std::string(path)))
      return std::nullopt;
    return it->second;
  }
  bool AppendToFile(std::string_view path, std::string_view bytes) override {
    if (unwritable.count(std::string(path)))
      return false;
    // A missing file starts out empty here, so the first append creates it.
    files[std::string(path)] += bytes;
    return true;
  }
  // Appends go to files[path] while the file is not unwritable; opened counts the openings.
  class FakeAppendOnlyFile : public AppendOnlyFile {
   public:
    FakeAppendOnlyFile(FakeSystemServices& system, std::string path)
        : system_(system), path_(std::move(path)) {}
    // Goes through AppendToFile each time, so a path added to unwritable after the opening makes
    // later appends fail.
    bool Append(std::string_view bytes) override { return system_.AppendToFile(path_, bytes); }

   private:
    // A reference, not a share in ownership: the fake must outlive the files it has opened.
    FakeSystemServices& system_;
    std::string path_;
  };
  std::unique_ptr<AppendOnlyFile> OpenForAppend(std::string_view path) override {
    if (unwritable.count(std::string(path)))
      return nullptr;
    // Only openings that succeed are counted. Opening makes no entry in files, so FileExists stays
    // false for a new path until the first append.
    ++appendOpenings[std::string(path)];
    return std::make_unique<FakeAppendOnlyFile>(*this, std::string(path));
  }
  bool WriteFileAtomic(std::string_view path, std::string_view bytes) override {
    if (unwritable.count(std::string(path)))
      return false;
    files[std::string(path)] = bytes;
    return true;
  }
  std::map<std::string, int> appendOpenings;
  bool FileExists(std::string_view path) override { return files.count(std::string(path)) != 0; }
  bool DeleteFile(std::string_view path) override { return files.erase(std::string(path)) != 0; }

  std::intptr_t ShellOpen(std::string_view target, std::string_view verb) override {
    shellOpens.push_back({std::string(target), std::string(verb)});
    return shellOpenResult;
  }
  bool CreateShortcut(std::string_view shortcutPath, std::string_view targetPath) override {
    if (!shortcutsWork)
      return false;
    // Stored as an ordinary file, so FileExists and DeleteFile work on the shortcut too.
    files[std::string(shortcutPath)] = "shortcut to " + std::string(targetPath);
    return true;
  }
  // Joined without a separator, so exeDirectory has to end in a backslash.
  std::string ExecutablePath() override { return exeDirectory + "Parlino.exe"; }

  bool AddTrayIcon(WindowHandle) override {
    // Counts attempts, failed ones included; trayIconShown tells whether one succeeded. A failed
    // add leaves an icon already shown in place.
    ++trayIconsAdded;
    if (trayWorks)
      trayIconShown = true;
    return trayWorks;
  }
  bool RemoveTrayIcon(WindowHandle) override {
    if (!trayIconShown)
      return false;
    trayIconShown = false;
    return true;
  }
  unsigned TrayCallbackMessage() override { return kTrayMessage; }
  void ShowTrayMenu(WindowHandle owner) override { trayMenusShown.push_back(owner); }
  unsigned TaskbarCreatedMessage() override { return kTaskbarCreatedMessage; }

  std::optional<std::string> AskSavePath(WindowHandle, const SaveDialog& request) override {
    saveDialogs.push_back(request);
    return savePathAnswer;
  }

  FocusedField ReadFocusedField() override { return focusedField; }

  bool SetClipboardText(WindowHandle, std::string_view text) override {
    if (!clipboardWorks)
      return false;
    // Reached only when the clipboard works, so a failed call keeps the earlier text.
    clipboard = std::string(text);
    return true;
  }

  bool TestHooksEnabled() override { return testHooks; }
  bool SessionLocked() override { return sessionLocked; }
  std::uint32_t TickCount() override { return tickCount; }
  std::int64_t UnixTime() override { return unixTime; }
  LocalTime Now() override { return now; }
  // Local time is UTC + localOffsetSeconds (Japan's nine hours by default).
  LocalTime ToLocalTime(std::int64_t unixSeconds) override {
    const std::int64_t local = unixSeconds + localOffsetSeconds;
    std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const std::int64_t secondOfDay = local - days * 86400;
    LocalTime t;
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    return t;
  }

  std::set<std::string> existingMutexes;
  std::set<std::string> ownedMutexes;
  std::map<std::pair<WindowHandle, std::string>, std::intptr_t> properties;
  std::map<std::string, WindowHandle> windowsByClass;
  std::set<WindowHandle> visibleWindows;
  std::vector<WindowHandle> restored, forcedForeground, closedWindows;
  std::optional<std::string> skypePath = std::string("C:\\Program Files\\Skype\\Phone\\Skype.exe");
  std::string exeDirectory = "C:\\Parlino\\";
  std::string startupFolder = "C:\\Startup\\";
  std::string documentsFolder = "C:\\Documents";
  std::map<std::string, std::string> files;
  std::set<std::string> unwritable;
  std::set<std::string> unreadable;  // present (FileExists) but ReadFile fails
  std::vector<std::pair<std::string, std::string>> shellOpens;
  std::intptr_t shellOpenResult = 42;
  bool shortcutsWork = true;
  bool trayWorks = true;
  bool trayIconShown = false;
  int trayIconsAdded = 0;
  std::vector<WindowHandle> trayMenusShown;
  std::optional<std::string> clipboard;  // what was last put on the clipboard
  bool clipboardWorks = true;
  bool sessionLocked = false;
  static constexpr unsigned kTrayMessage = 0xC101;
  static constexpr unsigned kTaskbarCreatedMessage = 0xC102;
  std::optional<std::string> savePathAnswer;
  std::vector<SaveDialog> saveDialogs;
  std::int64_t localOffsetSeconds = 9 * 3600;
  FocusedField focusedField;
  bool testHooks = false;
  std::uint32_t tickCount = 1000;
  std::int64_t unixTime = 1700000000;
  LocalTime now{2026, 12, 15, 12, 34, 56, 2};
  std::vector<std::string> events;  // mutex operations in order
};

}  // namespace parlino::testing
