/*
 * Finds, reads and drives windows that belong to another thread or process through window
 * messages. Searches run a system enumeration whose callbacks gather handles into a vector on the
 * caller's stack, and the other functions take those handles. Reads go through SendWithTimeout,
 * while key presses, button presses and commands are posted and return before the target has
 * acted, so a caller has to wait for the effect. List view messages carry pointers the system does
 * not translate, so those functions open the owning process, place the structure in a RemoteBuffer
 * there and send the remote address.
 */
#include "driver/windows.h"

#include <commctrl.h>  // after <windows.h>, which driver/windows.h includes

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <vector>

#include "driver/wide_text.h"

namespace parlino::e2e {
namespace {

// The limit holds for each message, not for a whole read: a list view read sends one message per
// cell, so its total time can be a multiple of this.
constexpr UINT kReadTimeoutMs = 5000;

// Carries the query and the result list through the single LPARAM that EnumWindows hands its
// callback; both pointers refer to objects that outlive the enumeration call.
struct EnumState {
  const WindowQuery* query;
  std::vector<HWND>* found;
};

// Returns TRUE even for a rejected window, because FALSE would end the enumeration. The tests run
// from cheap to costly: the caption comes last since reading it sends messages, which could wait
// on a hung window that the process or class test would already have excluded.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
  auto* state = reinterpret_cast<EnumState*>(param);
  const WindowQuery& query = *state->query;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (query.processId != 0 && processId != query.processId) {
    return TRUE;
  }
  if (query.visibleOnly && !IsWindowVisible(window)) {
    return TRUE;
  }
  if (!query.className.empty() && ClassName(window) != query.className) {
    return TRUE;
  }
  // rfind with position 0 can match only at the start, so this is a prefix test: "Parlino - "
  // accepts "Parlino - X" but not "X Parlino - ".
  if (!query.captionPrefix.empty() && WindowText(window).rfind(query.captionPrefix, 0) != 0) {
    return TRUE;
  }
  state->found->push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

// Memory in another process, freed when this goes.
class RemoteBuffer {
 public:
  // The process handle is borrowed, so it must stay open until the destructor has run. Callers
  // declare their UniqueHandle first, and reverse destruction order then frees the memory before
  // closing the handle. A failed allocation leaves address() null, which callers check before
  // writing.
  RemoteBuffer(HANDLE process, size_t size)
      : process_(process),
        address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
  }
  // A copy would free the same remote address a second time.
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  ~RemoteBuffer() {
    if (address_ != nullptr) {
      // MEM_RELEASE requires a size of 0 and gives back the whole reservation.
      VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
  }
  void* address() const { return address_; }

 private:
  HANDLE process_;
  void* address_;
};

// Lets unique_ptr own a process handle. OpenProcess reports failure as null, so the pointer's own
// null test detects it and the deleter is not run.
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// Room beyond a list box row's reported length, for a row replaced by a longer one meanwhile.
constexpr std::size_t kListTextSlack = 4096;

// A timeout, a hung target or an invalid window gives 0, which the caller can't tell from a real
// answer of 0. Text reads therefore come back empty and counts come back as zero rows.
LRESULT SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kReadTimeoutMs,
                          &result) == 0) {
    return 0;
  }
  return static_cast<LRESULT>(result);
}

}  // namespace

std::vector<HWND> FindTopLevelWindows(const WindowQuery& query) {
  std::vector<HWND> found;
  EnumState state{&query, &found};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&state));
  return found;
}

HWND FindTopLevelWindow(const WindowQuery& query) {
  auto found = FindTopLevelWindows(query);
  return found.empty() ? nullptr : found.front();
}

std::string WindowText(HWND window) {
  if (window == nullptr) {
    return {};
  }
  // The text may change between the two messages: it is taken only when it left room in the
  // buffer (then it is the whole text of that moment), else read again with a larger buffer.
  // Cross-process WM_GETTEXT is marshalled by the system; the buffer stays in this process.
  std::size_t capacity =
      static_cast<std::size_t>(SendWithTimeout(window, WM_GETTEXTLENGTH, 0, 0)) + 2;
  for (;;) {
    std::wstring buffer(capacity, L'\0');
    const LRESULT copied =
        SendWithTimeout(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer.data()));
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(copied), capacity);
    // With a reported length of 5 the capacity is 7. Five units copied pass, as 6 < 7; a text that
    // has grown fills 6 units, 7 < 7 fails, and the next round reads with 14.
    if (length + 1 < capacity) {
      buffer.resize(length);
      return Utf8(buffer);
    }
    capacity *= 2;
  }
}

std::string ClassName(HWND window) {
  wchar_t name[256] = {};
  int length = GetClassNameW(window, name, 256);
  return Utf8(std::wstring_view(name, length > 0 ? length : 0));
}

HWND Control(HWND dialog, int controlId) {
  return dialog == nullptr ? nullptr : GetDlgItem(dialog, controlId);
}

std::string ControlText(HWND dialog, int controlId) {
  return WindowText(Control(dialog, controlId));
}

// A control that does not exist counts as disabled, so a wait on this also covers a dialog that
// has not created its controls yet.
bool IsControlEnabled(HWND dialog, int controlId) {
  HWND control = Control(dialog, controlId);
  return control != nullptr && IsWindowEnabled(control);
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// The notification goes to the dialog, not to the button, so a disabled button does not stop it;
// where that matters, check IsControlEnabled first.
void PressButton(HWND dialog, int controlId) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
               reinterpret_cast<LPARAM>(Control(dialog, controlId)));
}

void SendMenuCommand(HWND window, int commandId) {
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void SendSysCommand(HWND window, WPARAM command) {
  PostMessageW(window, WM_SYSCOMMAND, command, 0);
}

void CloseWindowByMessage(HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
}

HWND FocusedControl(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(window, nullptr);
  // Thread 0 must be refused here, since GetGUIThreadInfo takes 0 to mean the foreground thread
  // and would report the focus of an unrelated window.
  if (thread == 0 || !GetGUIThreadInfo(thread, &info)) {
    return nullptr;
  }
  return info.hwndFocus;
}

void PressKey(HWND target, UINT virtualKey) {
  UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // Bits 0-15 hold the repeat count and bits 16-23 the scan code; the release also sets bit 30
  // (key was down) and bit 31 (key is going up). For scan code 0x0F that gives 0x000F0001 and
  // 0xC00F0001.
  LPARAM down = 1 | (static_cast<LPARAM>(scanCode) << 16);
  LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
  PostMessageW(target, WM_KEYDOWN, virtualKey, down);
  PostMessageW(target, WM_KEYUP, virtualKey, up);
}

void PressAltKey(HWND target, char letter) {
  // The virtual key code of a letter is its uppercase ASCII value, whereas the message carries the
  // lowercase character.
  const UINT virtualKey = static_cast<UINT>(std::toupper(static_cast<unsigned char>(letter)));
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // Bit 29 is the context code, which marks the Alt key as held while the character was typed.
  constexpr LPARAM kAltDown = LPARAM{1} << 29;
  PostMessageW(target, WM_SYSCHAR, static_cast<WPARAM>(std::tolower(letter)),
               1 | (static_cast<LPARAM>(scanCode) << 16) | kAltDown);
}

// All events go to the system in one SendInput call, so other input can't fall between them. Four
// keys make eight events, and a smaller return value means some were not inserted.
UINT PressKeysTogether(std::initializer_list<WORD> keys) {
  std::vector<INPUT> input;
  for (const WORD key : keys) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = key;
    input.push_back(down);
  }
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
    INPUT up{};
    up.type = INPUT_KEYBOARD;
    up.ki.wVk = *key;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    input.push_back(up);
  }
  return SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

std::vector<MessageBoxInfo> FindMessageBoxes(DWORD processId) {
  std::vector<MessageBoxInfo> boxes;
  for (HWND dialog : FindTopLevelWindows({processId, "#32770", "", true})) {
    MessageBoxInfo box{dialog, WindowText(dialog), {}};
    // The class #32770 is shared by ordinary dialogs, so the children decide: one child that is
    // neither Static nor Button, such as an edit field or a list, rules the window out.
    bool onlyTextAndButtons = true;
    bool hasButton = false;
    for (HWND child : ChildWindows(dialog)) {
      std::string childClass = ClassName(child);
      if (childClass == "Static") {
        std::string text = WindowText(child);
        // A Static without text, as an icon may be, never replaces the message; with equal lengths
        // the first one stays.
        if (text.size() > box.text.size()) {
          box.text = text;
        }
      } else if (childClass == "Button") {
        hasButton = true;
      } else {
        onlyTextAndButtons = false;
      }
    }
    if (onlyTextAndButtons && hasButton && !box.text.empty()) {
      boxes.push_back(box);
    }
  }
  return boxes;
}

std::optional<MessageBoxInfo> FindMessageBox(DWORD processId, const std::string& caption) {
  for (auto& box : FindMessageBoxes(processId)) {
    if (box.caption == caption) {
      return box;
    }
  }
  return std::nullopt;
}

void PressMessageBoxButton(HWND box, int buttonId) {
  PressButton(box, buttonId);
}

std::vector<std::string> ListBoxRows(HWND listBox) {
  std::vector<std::string> rows;
  const LRESULT count = SendWithTimeout(listBox, LB_GETCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    // LB_GETTEXT names no buffer size, and the row may be replaced between the two messages:
    // the buffer has room to spare, and a row longer than its length said is read again.
    std::wstring buffer;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const LRESULT length = SendWithTimeout(listBox, LB_GETTEXTLEN, row, 0);
      const std::size_t expected = static_cast<std::size_t>(length < 0 ? 0 : length);
      buffer.assign(expected + 1 + kListTextSlack, L'\0');
      const LRESULT copied =
          SendWithTimeout(listBox, LB_GETTEXT, row, reinterpret_cast<LPARAM>(buffer.data()));
      buffer.resize(copied > 0 ? std::min<size_t>(static_cast<size_t>(copied), buffer.size()) : 0);
      // If the reported length was 5 and 9 units arrive, the row changed in between and is read
      // again. After the third attempt the last text is kept as it is.
      if (buffer.size() <= expected)
        break;
    }
    rows.push_back(Utf8(buffer));
  }
  return rows;
}

bool SetControlText(HWND control, const std::string& text) {
  const std::wstring wide = Wide(text);
  return control != nullptr &&
         SendWithTimeout(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str())) != 0;
}

// Returns the rows gathered so far when a memory transfer fails, dropping the unfinished row, and
// an empty list when the process can't be opened.
std::vector<std::vector<std::string>> ListViewRows(HWND listView) {
  std::vector<std::vector<std::string>> rows;
  DWORD processId = 0;
  GetWindowThreadProcessId(listView, &processId);
  UniqueHandle process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
  if (!process) {
    return rows;
  }
  HWND header = reinterpret_cast<HWND>(SendWithTimeout(listView, LVM_GETHEADER, 0, 0));
  // A list view without a header still has its item text, so at least one column is read.
  int columns =
      header != nullptr ? static_cast<int>(SendWithTimeout(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  columns = std::max(columns, 1);
  int count = static_cast<int>(SendWithTimeout(listView, LVM_GETITEMCOUNT, 0, 0));

  constexpr int kTextUnits = 1024;
  // One remote block holds the LVITEMW followed by the text area. The structure is copied byte for
  // byte, so its layout, pointer size included, must be the same in both processes.
  RemoteBuffer remote(process.get(), sizeof(LVITEMW) + kTextUnits * sizeof(wchar_t));
  if (remote.address() == nullptr) {
    return rows;
  }
  auto* remoteItem = static_cast<char*>(remote.address());
  auto* remoteText = reinterpret_cast<wchar_t*>(remoteItem + sizeof(LVITEMW));
  for (int row = 0; row < count; ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.iSubItem = column;
      // This address is valid only in the target, where the list view writes the text; it must not
      // be dereferenced here.
      item.pszText = remoteText;
      item.cchTextMax = kTextUnits;
      wchar_t text[kTextUnits] = {};
      SIZE_T moved = 0;
      if (!WriteProcessMemory(process.get(), remoteItem, &item, sizeof item, &moved)) {
        return rows;
      }
      LRESULT length =
          SendWithTimeout(listView, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remoteItem));
      if (!ReadProcessMemory(process.get(), remoteText, text, sizeof text, &moved)) {
        return rows;
      }
      // The reply is limited to 1023 units, the most that fits beside the terminator, so longer
      // cell texts are cut.
      cells.push_back(Utf8(std::wstring_view(
          text, std::clamp<size_t>(static_cast<size_t>(length), 0, kTextUnits - 1))));
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

namespace {

// LVM_SETITEMSTATE of the selected and focused states for row (-1: every row).
bool SetListViewSelectionState(HWND listView, int row, UINT state) {
  DWORD processId = 0;
  GetWindowThreadProcessId(listView, &processId);
  UniqueHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId));
  if (!process) {
    return false;
  }
  RemoteBuffer remote(process.get(), sizeof(LVITEMW));
  if (remote.address() == nullptr) {
    return false;
  }
  LVITEMW item{};
  // The mask names the bits to change and state gives their new values, so a state of 0 clears
  // both while leaving other item states alone.
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = state;
  SIZE_T moved = 0;
  if (!WriteProcessMemory(process.get(), remote.address(), &item, sizeof item, &moved)) {
    return false;
  }
  return SendWithTimeout(listView, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(remote.address())) != 0;
}

}  // namespace

bool SelectListViewRow(HWND listView, int row) {
  return SetListViewSelectionState(listView, row, LVIS_SELECTED | LVIS_FOCUSED);
}

bool ClearListViewSelection(HWND listView) {
  return SetListViewSelectionState(listView, -1, 0);
}

// Starting from -1 searches from the first row, so with several rows selected the topmost is
// returned. The message carries no pointer and needs no remote memory.
int ListViewSelection(HWND listView) {
  return static_cast<int>(
      SendWithTimeout(listView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int FindListViewRow(HWND listView, const std::string& text) {
  DWORD processId = 0;
  GetWindowThreadProcessId(listView, &processId);
  UniqueHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId));
  if (!process) {
    return -1;
  }
  const std::wstring wide = Wide(text);
  // Includes the terminating null: "alice" takes 6 units, 12 bytes, placed directly after the
  // LVFINDINFOW.
  const SIZE_T textBytes = (wide.size() + 1) * sizeof(wchar_t);
  RemoteBuffer remote(process.get(), sizeof(LVFINDINFOW) + textBytes);
  if (remote.address() == nullptr) {
    return -1;
  }
  auto* remoteText = static_cast<char*>(remote.address()) + sizeof(LVFINDINFOW);
  LVFINDINFOW find{};
  find.flags = LVFI_STRING;
  // Points to the copy of the text in the target, so both writes below must succeed before the
  // message is sent.
  find.psz = reinterpret_cast<LPCWSTR>(remoteText);
  SIZE_T moved = 0;
  if (!WriteProcessMemory(process.get(), remote.address(), &find, sizeof find, &moved) ||
      !WriteProcessMemory(process.get(), remoteText, wide.c_str(), textBytes, &moved)) {
    return -1;
  }
  return static_cast<int>(SendWithTimeout(listView, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(remote.address())));
}

}  // namespace parlino::e2e
