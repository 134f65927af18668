#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_handle.h"

namespace parlino {

// A file kept open for appending. Each Append is handed to the system at once (nothing is
// buffered in the program), so a crash of the program loses no line.
class AppendOnlyFile {
 public:
  virtual ~AppendOnlyFile() = default;
  virtual bool Append(std::string_view bytes) = 0;
};

// Named objects, the registry, the shell and files. Paths and texts are UTF-8; files hold bytes
// exactly as given (the callers choose code page 932 and CR LF).
class SystemServices {
 public:
  virtual ~SystemServices() = default;

  // Named mutexes. CreateOwnedMutex creates (or opens) the mutex with initial ownership and keeps
  // it until ReleaseOwnedMutex; alreadyExisted tells whether another process had created it.
  struct MutexResult {
    bool created = false;
    bool alreadyExisted = false;
  };
  virtual MutexResult CreateOwnedMutex(std::string_view name) = 0;
  virtual void ReleaseOwnedMutex(std::string_view name) = 0;
  virtual bool MutexExists(std::string_view name) = 0;  // can it be opened now?

  // Window properties and top-level windows.
  virtual void SetWindowProperty(WindowHandle window, std::string_view name,
                                 std::intptr_t value) = 0;
  // The first top-level window (other than exclude) whose property name equals value, or 0.
  virtual WindowHandle FindWindowWithProperty(std::string_view name, std::intptr_t value,
                                              WindowHandle exclude) = 0;
  // The first top-level window whose class name is className (exact, case-sensitive), or 0.
  virtual WindowHandle FindTopLevelWindowByClass(std::string_view className) = 0;
  virtual void RestoreAndActivate(WindowHandle window) = 0;  // SW_RESTORE + SetForegroundWindow
  virtual void ForceForeground(WindowHandle window) = 0;
  virtual bool IsWindowVisible(WindowHandle window) = 0;
  virtual void CloseWindow(WindowHandle window) = 0;  // posts WM_CLOSE

  // HKEY_LOCAL_MACHINE "SOFTWARE\Skype\Phone" value "SkypePath"; nullopt when missing.
  virtual std::optional<std::string> ReadSkypePath() = 0;

  // The folder of the running executable, ending with a backslash.
  virtual std::string ExeDirectory() = 0;
  virtual std::string StartupFolder() = 0;    // empty when unavailable
  virtual std::string DocumentsFolder() = 0;  // empty when unavailable

  // Files. ReadFile: nullopt when the file cannot be read. AppendToFile and WriteFileAtomic
  // return false on failure; WriteFileAtomic writes a temporary file beside path and renames it.
  virtual std::optional<std::string> ReadFile(std::string_view path) = 0;
  // The last maxBytes bytes of the file (all of it when it is shorter); nullopt as ReadFile.
  virtual std::optional<std::string> ReadFileTail(std::string_view path, std::size_t maxBytes) {
    std::optional<std::string> bytes = ReadFile(path);
    if (bytes && bytes->size() > maxBytes)
      bytes->erase(0, bytes->size() - maxBytes);
    return bytes;
  }
  virtual bool AppendToFile(std::string_view path, std::string_view bytes) = 0;
  // Opens path for appending, creating it when missing; nullptr when it cannot be opened.
  virtual std::unique_ptr<AppendOnlyFile> OpenForAppend(std::string_view path) = 0;
  virtual bool WriteFileAtomic(std::string_view path, std::string_view bytes) = 0;
  virtual bool FileExists(std::string_view path) = 0;
  virtual bool DeleteFile(std::string_view path) = 0;

  // Shell: open a file or address with a verb ("" for the default); result as ShellExecute's
  // (32 or less is a failure).
  virtual std::intptr_t ShellOpen(std::string_view target, std::string_view verb) = 0;
  // A shell link at shortcutPath to targetPath, starting in the target's own folder.
  virtual bool CreateShortcut(std::string_view shortcutPath, std::string_view targetPath) = 0;
  virtual std::string ExecutablePath() = 0;

  // Notification-area icon of the main window (icon 128, tip "Parlino").
  virtual bool AddTrayIcon(WindowHandle owner) = 0;
  virtual bool RemoveTrayIcon(WindowHandle owner) = 0;
  // The registered message "WM_PL_TASK_TRAY" that the tray icon sends to its owner (wParam =
  // icon id 128, lParam = the mouse message); 0 when there is no tray.
  virtual unsigned TrayCallbackMessage() { return 0; }
  // Shows the tray menu (menu 172) at the cursor; its commands reach owner as menu commands.
  virtual void ShowTrayMenu(WindowHandle /*owner*/) {}
  // The registered message "TaskbarCreated" that the shell broadcasts when the taskbar is
  // created again (after the shell restarted) and every icon must be added anew; 0 when none.
  virtual unsigned TaskbarCreatedMessage() { return 0; }

  // The Save As dialog (asks before overwriting, no read-only box, leaves the current directory
  // as it was); nullopt when the user cancelled. filter is "Name|*.ext|...".
  struct SaveDialog {
    std::string initialFolder;
    std::string defaultName;
    std::string defaultExtension;  // without the dot, added to a name typed without one
    std::string filter;
    std::string title;
  };
  virtual std::optional<std::string> AskSavePath(WindowHandle owner, const SaveDialog& request) = 0;

  // The focused window: its class name, and the accessible name and value of a labelled field
  // (the label's caption without "&" and its access key, and the field's text).
  struct FocusedField {
    std::string className;
    std::string name;
    std::string value;
  };
  virtual FocusedField ReadFocusedField() = 0;

  // Puts text (UTF-8) on the clipboard as Unicode text, owned by owner; false when the clipboard
  // could not be taken or written.
  virtual bool SetClipboardText(WindowHandle /*owner*/, std::string_view /*text*/) { return false; }

  // Whether the Windows session is locked now (as the session's lock and unlock notices told).
  virtual bool SessionLocked() { return false; }

  // Milliseconds since the system started (GetTickCount, wrapping at 2^32).
  virtual std::uint32_t TickCount() = 0;
  // Seconds since 1970 in UTC.
  virtual std::int64_t UnixTime() = 0;
  struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int weekday = 0;  // 0 = Sunday
  };
  virtual LocalTime Now() = 0;
  // The local date and time of a moment in seconds since 1970 UTC.
  virtual LocalTime ToLocalTime(std::int64_t unixSeconds) = 0;

  // Whether the hooks for measuring the running program from outside are on (the table size
  // query of the main window); off unless the environment turns them on for a test run.
  virtual bool TestHooksEnabled() { return false; }
};

}  // namespace parlino
