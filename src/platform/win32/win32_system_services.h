#pragma once

#include "platform/win32/windows_api.h"

#include <map>
#include <string>

#include "platform/system_services.h"
#include "platform/win32/session_lock_watch.h"
#include "platform/win32/unique_handle.h"

namespace parlino::win32 {

// Named objects, windows, the registry, the shell and files through the wide Win32 API.
// Paths and texts are UTF-8 on this side and UTF-16 at the call.
class Win32SystemServices : public SystemServices {
 public:
  explicit Win32SystemServices(HINSTANCE instance);

  MutexResult CreateOwnedMutex(std::string_view name) override;
  void ReleaseOwnedMutex(std::string_view name) override;
  bool MutexExists(std::string_view name) override;

  void SetWindowProperty(WindowHandle window, std::string_view name, std::intptr_t value) override;
  WindowHandle FindWindowWithProperty(std::string_view name, std::intptr_t value,
                                      WindowHandle exclude) override;
  WindowHandle FindTopLevelWindowByClass(std::string_view className) override;
  void RestoreAndActivate(WindowHandle window) override;
  void ForceForeground(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  void CloseWindow(WindowHandle window) override;

  // An empty optional and an empty string are different answers, so test the optional before using
  // the text.
  std::optional<std::string> ReadSkypePath() override;

  std::string ExeDirectory() override;
  std::string StartupFolder() override;
  std::string DocumentsFolder() override;

  std::optional<std::string> ReadFile(std::string_view path) override;
  std::optional<std::string> ReadFileTail(std::string_view path, std::size_t maxBytes) override;
  bool AppendToFile(std::string_view path, std::string_view bytes) override;
  std::unique_ptr<AppendOnlyFile> OpenForAppend(std::string_view path) override;
  bool WriteFileAtomic(std::string_view path, std::string_view bytes) override;
  bool FileExists(std::string_view path) override;
  // With the <windows.h> macro in force, this member and its base would become DeleteFileW here
  // but stay DeleteFile in files without that header.
  bool DeleteFile(std::string_view path) override;

  std::intptr_t ShellOpen(std::string_view target, std::string_view verb) override;
  bool CreateShortcut(std::string_view shortcutPath, std::string_view targetPath) override;
  std::string ExecutablePath() override;

  bool AddTrayIcon(WindowHandle owner) override;
  bool RemoveTrayIcon(WindowHandle owner) override;
  unsigned TrayCallbackMessage() override { return trayMessage_; }
  void ShowTrayMenu(WindowHandle owner) override;
  // Explorer broadcasts its registered TaskbarCreated message when the taskbar is made anew, which
  // loses the tray icons; Windows assigns such numbers at run time, hence a field and not a
  // constant.
  unsigned TaskbarCreatedMessage() override { return taskbarCreatedMessage_; }

  std::optional<std::string> AskSavePath(WindowHandle owner, const SaveDialog& request) override;

  FocusedField ReadFocusedField() override;
  bool SetClipboardText(WindowHandle owner, std::string_view text) override;
  bool SessionLocked() override { return sessionLock_.Locked(); }

  std::uint32_t TickCount() override;
  std::int64_t UnixTime() override;
  LocalTime Now() override;
  LocalTime ToLocalTime(std::int64_t unixSeconds) override;
  // On when the environment variable PARLINO_TEST_HOOKS is "1".
  bool TestHooksEnabled() override;

 private:
  HINSTANCE instance_;
  unsigned trayMessage_;
  unsigned taskbarCreatedMessage_;
  std::map<std::string, UniqueHandle> ownedMutexes_;
  SessionLockWatch sessionLock_;
};

}  // namespace parlino::win32
