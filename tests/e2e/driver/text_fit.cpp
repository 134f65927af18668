/*
 * Finds texts that are cut off in a window of another process, and measures how large its captions
 * are drawn. TextsThatDoNotFit walks the window's children: for a caption, CaptionRoom works out
 * the space from class and style and the window itself is asked for the extent, while a list view
 * is checked column by column through its own messages. Those messages carry pointers, so their
 * data is placed in memory of the list's process. Everything is sent through Ask, which keeps a
 * hung window from blocking the test.
 */
#include "driver/text_fit.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "driver/wide_text.h"
#include "driver/windows.h"
#include "platform/win32/caption_extent_query.h"

namespace parlino::e2e {
namespace {

constexpr UINT kTimeoutMs = 5000;

// Sends a message with a time limit. A result of 0 can be a real reply or no reply, so answered
// tells the two apart; each call overwrites it.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& answered) {
  DWORD_PTR result = 0;
  answered = SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kTimeoutMs,
                                 &result) != 0;
  return static_cast<LRESULT>(result);
}

struct Extent {
  int width = 0;
  int height = 0;
};

// The space a control leaves for its caption, in pixels. breaksLines decides which extent is asked
// for: wrapped at this width, or on one line.
struct Room {
  int width;
  int height;
  bool breaksLines;
};

// Where a control draws its caption, from its client area and its style; false for a control
// whose text is no caption (fields, lists, pictures).
bool CaptionRoom(HWND control, int dpi, Room& room) {
  RECT client{};
  GetClientRect(control, &client);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const std::string className = ClassName(control);
  // Pixel counts are given for 96 dpi and scaled with rounding: at 120 dpi the 13 of a check box
  // become 16 and the 4 after it 5, which takes 21 from the width.
  const auto scaled = [dpi](int pixelsAt96) { return MulDiv(pixelsAt96, dpi, 96); };
  // A client area starts at 0,0, so right and bottom are its width and height.
  room = {client.right, client.bottom, false};
  if (className == "Static") {
    // The type is a number in the low bits, not a set of flags, so it is masked out and compared
    // whole.
    const LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE &&
        type != SS_LEFTNOWORDWRAP)
      return false;
    // A label centred vertically is one line; the others break lines at their width.
    room.breaksLines =
        (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) && (style & SS_CENTERIMAGE) == 0;
    return true;
  }
  if (className == "Button") {
    const LONG type = style & BS_TYPEMASK;
    room.breaksLines = (style & BS_MULTILINE) != 0;
    switch (type) {
      case BS_PUSHBUTTON:
      // For example, a 90x35 button at 144 dpi leaves 80x29: 3 scales to 5 and 2 to 3, each taken
      // off twice.
      case BS_DEFPUSHBUTTON:
        // The frame and the focus rectangle take a few pixels at either side.
        room.width -= 2 * scaled(3);
        room.height -= 2 * scaled(2);
        return true;
      case BS_GROUPBOX:
        // The title sits on the frame, a few pixels in from either side.
        room.width -= 2 * scaled(8);
        return true;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        // The box and the gap after it.
        room.width -= scaled(13) + scaled(4);
        return true;
      default:
        return false;
    }
  }
  return false;
}

std::string Describe(HWND control, const std::string& what, const std::string& text,
                     const Extent& needed, int roomWidth, int roomHeight) {
  return std::to_string(GetDlgCtrlID(control)) + " " + what + " \"" + text +
         "\": " + std::to_string(needed.width) + "x" + std::to_string(needed.height) + " in " +
         std::to_string(roomWidth) + "x" + std::to_string(roomHeight);
}

// Lets a unique_ptr close a process handle on every return path. It suits OpenProcess, which
// reports failure with null.
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// The width of text as the list view of another process measures it (LVM_GETSTRINGWIDTHW,
// through memory in that process); -1 when it cannot be asked.
int ListViewStringWidth(HWND list, const std::string& text) {
  // The list view reads the string through a pointer, and an address of this process means nothing
  // in the other, so the text is first copied into memory allocated there.
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  std::unique_ptr<void, HandleCloser> process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId));
  if (!process)
    return -1;
  const std::wstring wide = Wide(text);
  // Includes the terminating zero the list view stops at: "abc" takes (3 + 1) * 2 = 8 bytes.
  const SIZE_T bytes = (wide.size() + 1) * sizeof(wchar_t);
  void* remote =
      VirtualAllocEx(process.get(), nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote == nullptr)
    return -1;
  SIZE_T moved = 0;
  int width = -1;
  bool answered = false;
  if (WriteProcessMemory(process.get(), remote, wide.c_str(), bytes, &moved)) {
    const LRESULT result =
        Ask(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(remote), answered);
    width = answered ? static_cast<int>(result) : -1;
  }
  // Freed here by hand; the process handle is still open, as its unique_ptr closes it only on
  // return.
  VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
  return width;
}

// Returns one title per column, with index equal to column number. CheckListView takes the number
// of columns from this list, so an empty title is added as well.
std::vector<std::string> ColumnTitles(HWND list) {
  std::vector<std::string> titles;
  bool answered = false;
  auto header = reinterpret_cast<HWND>(Ask(list, LVM_GETHEADER, 0, 0, answered));
  if (header == nullptr)
    return titles;
  const auto count = static_cast<int>(Ask(header, HDM_GETITEMCOUNT, 0, 0, answered));
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  std::unique_ptr<void, HandleCloser> process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
  if (!process)
    return titles;
  constexpr int kUnits = 256;
  // One block holds the HDITEMW and, right after it, the 256 units for the title. The structure
  // contains pointers, so its layout matches only if both processes have the same bitness.
  void* remote = VirtualAllocEx(process.get(), nullptr, sizeof(HDITEMW) + kUnits * sizeof(wchar_t),
                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote == nullptr)
    return titles;
  auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(HDITEMW));
  for (int column = 0; column < count; ++column) {
    HDITEMW item{};
    item.mask = HDI_TEXT;
    // An address in the other process: it is passed on in the item and to ReadProcessMemory, but
    // must never be dereferenced here.
    item.pszText = remoteText;
    item.cchTextMax = kUnits;
    wchar_t text[kUnits] = {};
    SIZE_T moved = 0;
    // Written anew for each column, as the header control may change the structure when it
    // answers.
    WriteProcessMemory(process.get(), remote, &item, sizeof item, &moved);
    Ask(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(remote),
        answered);
    ReadProcessMemory(process.get(), remoteText, text, sizeof text, &moved);
    text[kUnits - 1] = L'\0';
    titles.push_back(Utf8(text));
  }
  VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
  return titles;
}

// Checks each column twice: that it ends inside the list's client area, and that its title and
// cells fit its width with the margin. At 96 dpi the margin is 12, so a text of 90 pixels needs
// 102 and is reported in a column of 100.
void CheckListView(HWND list, int dpi, std::vector<std::string>& problems) {
  // The list view leaves a margin of about 6 pixels at either side of a cell's text.
  const int margin = 2 * MulDiv(6, dpi, 96);
  RECT client{};
  GetClientRect(list, &client);
  const std::vector<std::string> titles = ColumnTitles(list);
  const std::vector<std::vector<std::string>> rows = ListViewRows(list);
  // The left edge of the current column, summed from the widths before it. With widths of 100 and
  // 150 in a list 240 wide, the second column ends at 250 and is reported.
  int left = 0;
  for (std::size_t column = 0; column < titles.size(); ++column) {
    bool answered = false;
    const auto width =
        static_cast<int>(Ask(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0, answered));
    const std::string name = "column " + std::to_string(column) + " \"" + titles[column] + "\"";
    // A column that runs past the list's right edge is read in part only.
    if (left + width > client.right)
      problems.push_back(std::to_string(GetDlgCtrlID(list)) + " " + name + " ends at " +
                         std::to_string(left + width) + ", the list shows " +
                         std::to_string(client.right));
    left += width;
    std::vector<std::pair<std::string, std::string>> texts{{"title", titles[column]}};
    for (const std::vector<std::string>& row : rows)
      if (column < row.size())
        texts.emplace_back("cell", row[column]);
    for (const auto& [what, text] : texts) {
      if (text.empty())
        continue;
      const int needed = ListViewStringWidth(list, text);
      if (needed < 0)
        problems.push_back(std::to_string(GetDlgCtrlID(list)) + " " + name + ": \"" + text +
                           "\" could not be measured");
      else if (needed + margin > width)
        problems.push_back(
            Describe(list, what + " of " + name, text, {needed + margin, 0}, width, 0));
    }
  }
}

}  // namespace

std::vector<std::string> TextsThatDoNotFit(HWND window, int dpi) {
  std::vector<std::string> problems;
  for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
       control = GetWindow(control, GW_HWNDNEXT)) {
    if (!IsWindowVisible(control))
      continue;
    // A list view has no caption of its own to measure; its column titles and cells are checked
    // instead.
    if (ClassName(control) == "SysListView32") {
      CheckListView(control, dpi, problems);
      continue;
    }
    Room room{};
    const std::string text = WindowText(control);
    if (text.empty() || !CaptionRoom(control, dpi, room))
      continue;
    bool answered = false;
    const LRESULT result =
        Ask(window, win32::kCaptionExtentQuery, reinterpret_cast<WPARAM>(control),
            room.breaksLines ? std::max(room.width, 1) : 0, answered);
    // Without a usable reply, the walk ends with this one line, instead of repeating it for every
    // caption.
    if (!answered || result == -1 || result == 0) {
      problems.push_back("the window does not measure its captions: is PARLINO_TEST_HOOKS=1 set?");
      return problems;
    }
    // The reply packs the width in the low word and the height in the high word: 130x16 arrives as
    // 16 * 65536 + 130 = 1048706.
    const Extent needed{LOWORD(result), HIWORD(result)};
    if (needed.width > room.width || needed.height > room.height)
      problems.push_back(
          Describe(control, ClassName(control), text, needed, room.width, room.height));
  }
  return problems;
}

DrawnSizes MeasureDrawnSizes(HWND window) {
  DrawnSizes sizes;
  int place = 0;
  // The place advances in the loop header, so skipped controls count too: a label after one hidden
  // control has place 1. This keeps the keys comparable between windows with the same children.
  for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
       control = GetWindow(control, GW_HWNDNEXT), ++place) {
    if (!IsWindowVisible(control))
      continue;
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (ClassName(control) == "Static" && (style & SS_TYPEMASK) == SS_BITMAP) {
      RECT client{};
      GetClientRect(control, &client);
      sizes.pictureWidths[place] = client.right;
      continue;
    }
    Room room{};
    // CaptionRoom serves only to tell whether the control has a caption; the room it fills in is
    // not used, so the dpi passed does not matter.
    if (WindowText(control).empty() || !CaptionRoom(control, 96, room))
      continue;
    bool answered = false;
    const LRESULT result =
        Ask(window, win32::kCaptionExtentQuery, reinterpret_cast<WPARAM>(control), 0, answered);
    // A caption that got no usable reply has no entry in the map, rather than a height of 0.
    if (answered && result != -1 && result != 0)
      sizes.captionHeights[place] = HIWORD(result);
  }
  return sizes;
}

}  // namespace parlino::e2e
