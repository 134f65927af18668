#include "platform/win32/win32_system_services.h"

#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/field_label.h"
#include "platform/win32/system_library.h"
#include "platform/win32/system_paths.h"
#include "platform/win32/wide_text.h"
#include "resource.h"

namespace parlino::win32 {
namespace {

// The Save As dialog's library is loaded the first time a file is saved, not at start-up: the
// printing system's libraries come with it, megabytes of memory that most sessions never use.
using GetSaveFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
GetSaveFileNameFunction SaveDialogFunction() {
  // The static is set up on the first call and stays for the life of the process, so the function
  // pointer taken from it remains valid. A failed load is remembered too: later calls return null
  // without trying again.
  static const UniqueModule library = LoadSystemLibrary(L"comdlg32.dll");
  return library ? LibraryExport<GetSaveFileNameFunction>(library.Get(), "GetSaveFileNameW")
                 : nullptr;
}

HWND ToHwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(handle);
}
WindowHandle FromHwnd(HWND hwnd) {
  return reinterpret_cast<WindowHandle>(hwnd);
}

std::string WindowText(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  if (length <= 0)
    return {};
  // The extra character is room for the terminating zero. GetWindowTextLengthW may report more
  // than the text really has, so the buffer is cut to the count that was copied.
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(window, buffer.data(), length + 1);
  buffer.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return Narrow(buffer);
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  int length = ::GetClassNameW(window, name, 256);
  return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

std::string KnownFolder(int csidl) {
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)))
    return {};
  return Narrow(buffer);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  // WriteFile takes a 32-bit count, so long data goes out in pieces of at most 1 GiB: 2.5 GiB
  // takes writes of 1, 1 and 0.5 GiB. A short write carries on with the rest, while a write of
  // zero bytes counts as failure, or the loop would never end. Empty input succeeds without a
  // write.
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// COM for the duration of one call on this thread; nothing to undo when the thread had it
// already in another mode.
class ComScope {
 public:
  ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  // S_FALSE, given when the thread already had COM in this same mode, is a success as well and
  // needs its own CoUninitialize. RPC_E_CHANGED_MODE is a failure code, so that case is usable but
  // not undone.
  ~ComScope() {
    if (SUCCEEDED(result_))
      ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// Releases one COM interface pointer.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (pointer_ != nullptr)
      pointer_->Release();
  }
  Interface* operator->() const { return pointer_; }
  // For calls that store a new interface pointer. Use it only while the holder is empty: a pointer
  // already held would be overwritten without its Release.
  Interface** Receive() { return &pointer_; }
  void** ReceiveVoid() { return reinterpret_cast<void**>(&pointer_); }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

struct PropertySearch {
  std::wstring name;
  HANDLE value;
  HWND exclude;
  HWND found = nullptr;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first match is
// kept. The value looked for should be non-zero, because GetPropW also answers null for a window
// without the property.
BOOL CALLBACK FindByProperty(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<PropertySearch*>(context);
  if (window == search.exclude || ::GetPropW(window, search.name.c_str()) != search.value)
    return TRUE;
  search.found = window;
  return FALSE;
}

struct ClassSearch {
  std::wstring className;
  HWND found = nullptr;
};

BOOL CALLBACK FindByClass(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<ClassSearch*>(context);
  if (ClassName(window) != search.className)
    return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

Win32SystemServices::Win32SystemServices(HINSTANCE instance)
    : instance_(instance),
      trayMessage_(::RegisterWindowMessageW(L"WM_PL_TASK_TRAY")),
      taskbarCreatedMessage_(::RegisterWindowMessageW(L"TaskbarCreated")),
      sessionLock_(instance) {}

SystemServices::MutexResult Win32SystemServices::CreateOwnedMutex(std::string_view name) {
  std::wstring wide = Wide(name);
  HANDLE mutex = ::CreateMutexW(nullptr, TRUE, wide.c_str());
  // Read at once, before another API call can change it. A new mutex gives created alone; one that
  // could be opened gives created and alreadyExisted; one that refused access gives alreadyExisted
  // alone, with no handle.
  DWORD error = ::GetLastError();
  MutexResult result;
  // Access denied: the mutex exists, created by a process running with other rights.
  result.alreadyExisted = error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
  result.created = mutex != nullptr;
  // The stored handle keeps the mutex name in existence, which is what other processes test for;
  // dropping it here would let the name vanish.
  if (mutex != nullptr)
    ownedMutexes_[std::string(name)] = UniqueHandle(mutex);
  return result;
}

// Call this on the thread that created the mutex: ownership belongs to a thread, and ReleaseMutex
// fails on another. Erasing the entry then closes the handle. An unknown name does nothing.
void Win32SystemServices::ReleaseOwnedMutex(std::string_view name) {
  auto it = ownedMutexes_.find(std::string(name));
  if (it == ownedMutexes_.end())
    return;
  ::ReleaseMutex(it->second.Get());  // fails harmlessly when another process created it
  ownedMutexes_.erase(it);
}

bool Win32SystemServices::MutexExists(std::string_view name) {
  std::wstring wide = Wide(name);
  // The least access that opens it. A mutex of a process running with other rights may refuse
  // even that: it exists all the same.
  UniqueHandle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, wide.c_str()));
  return mutex || ::GetLastError() == ERROR_ACCESS_DENIED;
}

void Win32SystemServices::SetWindowProperty(WindowHandle window, std::string_view name,
                                            std::intptr_t value) {
  std::wstring wide = Wide(name);
  ::SetPropW(ToHwnd(window), wide.c_str(), reinterpret_cast<HANDLE>(value));
}

WindowHandle Win32SystemServices::FindWindowWithProperty(std::string_view name, std::intptr_t value,
                                                         WindowHandle exclude) {
  PropertySearch search{Wide(name), reinterpret_cast<HANDLE>(value), ToHwnd(exclude)};
  ::EnumWindows(FindByProperty, reinterpret_cast<LPARAM>(&search));
  return FromHwnd(search.found);
}

WindowHandle Win32SystemServices::FindTopLevelWindowByClass(std::string_view className) {
  ClassSearch search{Wide(className)};
  ::EnumWindows(FindByClass, reinterpret_cast<LPARAM>(&search));
  return FromHwnd(search.found);
}

void Win32SystemServices::RestoreAndActivate(WindowHandle window) {
  ::ShowWindow(ToHwnd(window), SW_RESTORE);
  ::SetForegroundWindow(ToHwnd(window));
}

void Win32SystemServices::ForceForeground(WindowHandle window) {
  HWND hwnd = ToHwnd(window);
  if (hwnd == nullptr)
    return;
  // Sharing input state with the window's thread helps the switch to the foreground. A thread
  // can't be attached to itself, and thread 0 means the window no longer exists; in both cases
  // this step is left out, and attached stays false so that nothing is detached at the end.
  DWORD windowThread = ::GetWindowThreadProcessId(hwnd, nullptr);
  DWORD ownThread = ::GetCurrentThreadId();
  bool attached = windowThread != 0 && windowThread != ownThread &&
                  ::AttachThreadInput(windowThread, ownThread, TRUE);
  DWORD timeout = 0;
  bool haveTimeout = ::SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
  // Done only when the old value could be read, since otherwise it could not be put back. The
  // time-out has to be zero before SetForegroundWindow is called.
  if (haveTimeout)
    ::SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
  ::SetForegroundWindow(hwnd);
  // The lock time-out is a setting of the user's whole session: put it back as it was.
  if (haveTimeout)
    ::SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                            reinterpret_cast<void*>(static_cast<UINT_PTR>(timeout)), 0);
  if (attached)
    ::AttachThreadInput(windowThread, ownThread, FALSE);
}

bool Win32SystemServices::IsWindowVisible(WindowHandle window) {
  return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

// Posted, not sent: the call returns before the window has handled the message, and the window may
// still decline to close.
void Win32SystemServices::CloseWindow(WindowHandle window) {
  ::PostMessageW(ToHwnd(window), WM_CLOSE, 0, 0);
}

std::optional<std::string> Win32SystemServices::ReadSkypePath() {
  // Reading needs no more than read access: asking for all access (or creating the key) would
  // fail for an ordinary user and leave a key behind.
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Skype\\Phone", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return std::nullopt;
  UniqueKey owned(key);
  DWORD type = 0;
  DWORD size = 0;
  // This first query asks only for type and size. A value that isn't text is treated like a
  // missing one; a REG_EXPAND_SZ text is passed on with its variables unexpanded.
  if (::RegQueryValueExW(key, L"SkypePath", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  // One element more than the stored size needs, and the second query may not write into it. A
  // size of 10 bytes gives 6 elements, of which 10 bytes (5 elements) are offered. If the value
  // has grown in between, the query fails and the result is nullopt.
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
  if (::RegQueryValueExW(key, L"SkypePath", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  // The stored value need not end with a zero, or may end with several.
  std::wstring_view value(buffer.data(), bytes / sizeof(wchar_t));
  if (size_t zero = value.find(L'\0'); zero != std::wstring_view::npos)
    value = value.substr(0, zero);
  return Narrow(value);
}

std::string Win32SystemServices::ExeDirectory() {
  return ExeFolder();
}

std::string Win32SystemServices::StartupFolder() {
  return KnownFolder(CSIDL_STARTUP);
}

std::string Win32SystemServices::DocumentsFolder() {
  return KnownFolder(CSIDL_PERSONAL);
}

std::optional<std::string> Win32SystemServices::ReadFile(std::string_view path) {
  // The largest size_t as the limit makes the tail the whole file, unless the file is longer than
  // a size_t can count.
  return ReadFileTail(path, static_cast<std::size_t>(-1));
}

std::optional<std::string> Win32SystemServices::ReadFileTail(std::string_view path,
                                                             std::size_t maxBytes) {
  std::wstring wide = Wide(path);
  // Sharing everything lets the file be read while another handle writes to it, as with a log that
  // is still open.
  UniqueFile file(::CreateFileW(wide.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file)
    return std::nullopt;
  LARGE_INTEGER size{};
  // A file of 1000 bytes with a limit of 300 is read from offset 700; one of 300 or fewer is read
  // from the start. The cut is by bytes, so the result may begin in the middle of a line or of a
  // multi-byte character.
  if (::GetFileSizeEx(file.Get(), &size) && static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
    LARGE_INTEGER start{};
    start.QuadPart = size.QuadPart - static_cast<LONGLONG>(maxBytes);
    if (!::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN))
      return std::nullopt;
  }
  std::string content;
  char buffer[64 * 1024];
  for (;;) {
    DWORD read = 0;
    // An error part way through discards what was read so far, so a caller never takes a broken
    // read for a complete one.
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
      return std::nullopt;
    if (read == 0)
      break;
    content.append(buffer, read);
  }
  return content;
}

bool Win32SystemServices::AppendToFile(std::string_view path, std::string_view bytes) {
  std::wstring wide = Wide(path);
  // With FILE_APPEND_DATA and no general write access, each write lands at the end of the file.
  // Writers are not shared with, so this fails while another handle, such as one from
  // OpenForAppend, has the file open for writing.
  UniqueFile file(::CreateFileW(wide.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file)
    return false;
  bool written = WriteAll(file.Get(), bytes);
  // Close comes first so that it runs even after a failed write; its own failure counts as well.
  return file.Close() && written;
}

namespace {

class Win32AppendOnlyFile : public AppendOnlyFile {
 public:
  explicit Win32AppendOnlyFile(HANDLE file) : file_(file) {}
  bool Append(std::string_view bytes) override { return WriteAll(file_.Get(), bytes); }

 private:
  UniqueFile file_;
};

}  // namespace

std::unique_ptr<AppendOnlyFile> Win32SystemServices::OpenForAppend(std::string_view path) {
  std::wstring wide = Wide(path);
  // Unlike AppendToFile, this handle stays open between writes, so other writers are let in too.
  // The raw handle is checked before the object takes it over and closes it at the end of its
  // life.
  HANDLE file = ::CreateFileW(wide.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return nullptr;
  return std::make_unique<Win32AppendOnlyFile>(file);
}

// Writes a temporary file beside the target and then renames it over the target, so a reader finds
// either the old content or the new. On failure the target is left as it was. Being in the same
// folder normally keeps both on one volume, where the move is a rename.
bool Win32SystemServices::WriteFileAtomic(std::string_view path, std::string_view bytes) {
  std::wstring target = Wide(path);
  std::wstring temporary = target + L".tmp";
  {
    // CREATE_ALWAYS empties a leftover temporary file. Share mode 0 makes a second writer of the
    // same path fail here while the first is still writing.
    UniqueFile file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
      return false;
    // Flushed before the rename, so that the new name does not get ahead of its data on the disk.
    bool written = WriteAll(file.Get(), bytes) && ::FlushFileBuffers(file.Get());
    // The handle must be closed before the delete here and the move below: it was opened without
    // sharing, and both would fail on an open file.
    if (!file.Close() || !written) {
      ::DeleteFileW(temporary.c_str());
      return false;
    }
  }
  if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

bool Win32SystemServices::FileExists(std::string_view path) {
  std::wstring wide = Wide(path);
  DWORD attributes = ::GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32SystemServices::DeleteFile(std::string_view path) {
  std::wstring wide = Wide(path);
  return ::DeleteFileW(wide.c_str()) != FALSE;
}

std::intptr_t Win32SystemServices::ShellOpen(std::string_view target, std::string_view verb) {
  std::wstring wideTarget = Wide(target);
  std::wstring wideVerb = Wide(verb);
  // An empty verb becomes null, which asks for the default action of the target. The result is not
  // a real handle: by the rules of ShellExecuteW a value above 32 means success, and a lower one
  // is an error code.
  HINSTANCE result = ::ShellExecuteW(nullptr, wideVerb.empty() ? nullptr : wideVerb.c_str(),
                                     wideTarget.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<std::intptr_t>(result);
}

bool Win32SystemServices::CreateShortcut(std::string_view shortcutPath,
                                         std::string_view targetPath) {
  // Declared before the interface pointers so that it is destroyed after them: they must be
  // released before COM is shut down.
  ComScope com;
  if (!com.Usable())
    return false;
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.ReceiveVoid())))
    return false;
  std::wstring target = Wide(targetPath);
  if (FAILED(link->SetPath(target.c_str())))
    return false;
  // Started at log-on, the program runs in its own folder, so that what it writes into the
  // current directory (debug.log) lands beside it.
  if (size_t slash = target.find_last_of(L"\\/"); slash != std::wstring::npos) {
    // A drive root keeps its backslash; any other folder is named without one.
    std::wstring folder = target.substr(0, slash == 2 && target[1] == L':' ? slash + 1 : slash);
    // "C:\App\x.exe" has its last slash at 6 and gives "C:\App"; "C:\x.exe" has it at 2, after the
    // colon, and gives "C:\". A target without a slash sets no folder.
    if (FAILED(link->SetWorkingDirectory(folder.c_str())))
      return false;
  }
  link->SetDescription(L"Parlino");
  // The same shell link object seen through its file interface, so Save writes the properties set
  // above.
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid())))
    return false;
  std::wstring shortcut = Wide(shortcutPath);
  return SUCCEEDED(file->Save(shortcut.c_str(), TRUE));
}

std::string Win32SystemServices::ExecutablePath() {
  return win32::ExecutablePath();
}

bool Win32SystemServices::AddTrayIcon(WindowHandle owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = ToHwnd(owner);
  data.uID = IDI_PARLINO;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = trayMessage_;
  // The notification area's icon size, which grows with the dots per inch.
  UniqueIcon icon(static_cast<HICON>(::LoadImageW(
      instance_, MAKEINTRESOURCEW(IDI_PARLINO), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
      ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)));
  data.hIcon = icon.Get();
  ::lstrcpynW(data.szTip, L"Parlino", static_cast<int>(std::size(data.szTip)));
  return ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

bool Win32SystemServices::RemoveTrayIcon(WindowHandle owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = ToHwnd(owner);
  data.uID = IDI_PARLINO;
  return ::Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

void Win32SystemServices::ShowTrayMenu(WindowHandle owner) {
  UniqueMenu menu(::LoadMenuW(instance_, MAKEINTRESOURCEW(IDR_TRAY_MENU)));
  if (!menu)
    return;
  // The popup belongs to the loaded menu and goes with it, so it needs no holder of its own.
  HMENU popup = ::GetSubMenu(menu.Get(), 0);
  POINT cursor{};
  if (popup == nullptr || !::GetCursorPos(&cursor))
    return;
  // The chosen command reaches this window as WM_COMMAND. The empty message posted after the menu
  // closes makes the window's thread take a turn, without which the next menu may vanish as soon
  // as it opens.
  HWND window = ToHwnd(owner);
  // Without the foreground the menu would not close when the user clicks elsewhere.
  ::SetForegroundWindow(window);
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window, nullptr);
  ::PostMessageW(window, WM_NULL, 0, 0);
}

std::optional<std::string> Win32SystemServices::AskSavePath(WindowHandle owner,
                                                            const SaveDialog& request) {
  // Filters come as "Text (*.txt)|*.txt|..." (or with zeros in place of the bars).
  std::wstring wideFilter = Wide(request.filter);
  for (wchar_t& c : wideFilter)
    if (c == L'|')
      c = L'\0';
  // The dialog reads pairs of zero-ended strings up to an empty one. "Text (*.txt)|*.txt" becomes
  // two strings, and the zeros added here end the second and close the list.
  wideFilter.append(2, L'\0');
  std::wstring folder = Wide(request.initialFolder);
  std::wstring name = Wide(request.defaultName);
  std::wstring extension = Wide(request.defaultExtension);
  std::wstring title = Wide(request.title);
  std::vector<wchar_t> file(32768, L'\0');
  // The buffer also receives the chosen path. A suggested name that would leave no room for the
  // terminating zero is dropped, and the dialog starts with an empty name.
  if (name.size() < file.size())
    std::copy(name.begin(), name.end(), file.begin());
  // A given extension wins. Otherwise it is taken from the suggested name: "notes.txt" gives
  // "txt", while "notes." and "notes" give none.
  if (size_t dot = name.find_last_of(L'.');
      extension.empty() && dot != std::wstring::npos && dot + 1 < name.size())
    extension = name.substr(dot + 1);

  // The structure holds pointers into the strings above, which must stay alive and unchanged until
  // the dialog returns.
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ToHwnd(owner);
  dialog.lpstrFilter = request.filter.empty() ? nullptr : wideFilter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  // The current directory stays where it is: relative paths elsewhere depend on it.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  const GetSaveFileNameFunction askForFile = SaveDialogFunction();
  // Cancelling, a dialog error and a library that did not load all give nullopt.
  if (askForFile == nullptr || !askForFile(&dialog))
    return std::nullopt;
  return Narrow(file.data());
}

SystemServices::FocusedField Win32SystemServices::ReadFocusedField() {
  HWND focus = ::GetFocus();
  // GetFocus sees only windows attached to the calling thread's input. When it finds none, thread
  // 0 asks for the focus of the foreground thread, which may belong to another program. Without a
  // focus there either, the field is returned with nothing filled in.
  if (focus == nullptr) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (::GetGUIThreadInfo(0, &info))
      focus = info.hwndFocus;
  }
  FocusedField field;
  if (focus == nullptr)
    return field;
  field.className = Narrow(ClassName(focus));
  field.value = WindowText(focus);
  field.name = FieldLabel(focus);
  return field;
}

bool Win32SystemServices::SetClipboardText(WindowHandle owner, std::string_view text) {
  const std::wstring wide = Wide(text);
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  // The clipboard requires movable memory. The byte count includes the terminating zero that
  // CF_UNICODETEXT needs: "abc" takes 4 characters, or 8 bytes.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr)
    return false;
  if (void* target = ::GlobalLock(memory)) {
    std::memcpy(target, wide.c_str(), bytes);
    ::GlobalUnlock(memory);
  } else {
    ::GlobalFree(memory);
    return false;
  }
  // Opened only once the data is ready, so a failure up to this point leaves the old clipboard
  // content in place. The memory is still ours to free here.
  if (!::OpenClipboard(ToHwnd(owner))) {
    ::GlobalFree(memory);
    return false;
  }
  // Once SetClipboardData succeeds the clipboard owns the memory.
  const bool placed = ::EmptyClipboard() && ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  ::CloseClipboard();
  if (!placed)
    ::GlobalFree(memory);
  return placed;
}

std::uint32_t Win32SystemServices::TickCount() {
  return ::GetTickCount();
}

std::int64_t Win32SystemServices::UnixTime() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{};
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  constexpr std::uint64_t kTicksFrom1601To1970 = 116444736000000000ULL;
  // File times count steps of 100 ns from 1601, so the offset is taken off first and 10000000
  // steps make one second. 116444736010000000 ticks leave 10000000, which is 1; a part of a second
  // is dropped.
  return static_cast<std::int64_t>((ticks.QuadPart - kTicksFrom1601To1970) / 10000000ULL);
}

SystemServices::LocalTime Win32SystemServices::Now() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  LocalTime time;
  time.year = now.wYear;
  time.month = now.wMonth;
  time.day = now.wDay;
  time.hour = now.wHour;
  time.minute = now.wMinute;
  time.second = now.wSecond;
  time.weekday = now.wDayOfWeek;
  return time;
}

SystemServices::LocalTime Win32SystemServices::ToLocalTime(std::int64_t unixSeconds) {
  // FILETIME counts 100 ns steps since 1601-01-01 UTC; moments before 1601 show as 1601.
  constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
  // Second 0 of Unix time becomes 11644473600 here and 116444736000000000 ticks below, the same
  // offset that UnixTime subtracts.
  const std::int64_t since1601 = unixSeconds + kSecondsFrom1601To1970;
  const std::uint64_t ticks =
      since1601 <= 0 ? 0 : static_cast<std::uint64_t>(since1601) * 10000000u;
  // FILETIME holds the 64-bit count as two 32-bit halves, the low one first.
  FILETIME utc{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universal{}, local{};
  LocalTime time;
  // The null argument means the time zone currently set on the machine. If either conversion
  // fails, the result is a LocalTime as it was constructed, with no field filled in.
  if (!::FileTimeToSystemTime(&utc, &universal) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
    return time;
  time.year = local.wYear;
  time.month = local.wMonth;
  time.day = local.wDay;
  time.hour = local.wHour;
  time.minute = local.wMinute;
  time.second = local.wSecond;
  time.weekday = local.wDayOfWeek;
  return time;
}

bool Win32SystemServices::TestHooksEnabled() {
  return EnvironmentVariable(L"PARLINO_TEST_HOOKS") == "1";
}

}  // namespace parlino::win32
