#include "platform/win32/win32_dialog_surface.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/win32/wide_text.h"
#include "platform/win32/window_dpi.h"

namespace parlino::win32 {
namespace {

// A null window, an empty text and a failed call all give an empty string, so callers cannot tell
// them apart.
std::string WindowText(HWND window) {
  if (window == nullptr)
    return {};
  int length = ::GetWindowTextLengthW(window);
  if (length <= 0)
    return {};
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  // The count passed includes the terminator, the count returned does not. For "abc" the buffer
  // has 4 characters, 3 are copied, and the resize below drops the terminator. Windows may report
  // a length larger than the real text, so the copied count decides.
  int copied = ::GetWindowTextW(window, buffer.data(), length + 1);
  buffer.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return Narrow(buffer);
}

// Compares just the first 8 characters and ignores case, so RichEdit20W and RICHEDIT50W both
// match. The zero-filled 64-character buffer makes reading 8 characters valid for shorter class
// names too.
bool IsRichEdit(HWND window) {
  wchar_t name[64] = {};
  if (window == nullptr || ::GetClassNameW(window, name, 64) <= 0)
    return false;
  return ::CompareStringOrdinal(name, 8, L"RichEdit", 8, TRUE) == CSTR_EQUAL;
}

}  // namespace

Win32DialogSurface::Win32DialogSurface(Win32DialogHost& host, Dialog& dialog, const FontSet& fonts,
                                       HINSTANCE instance, bool modal)
    : host_(host), dialog_(dialog), fonts_(fonts), instance_(instance), modal_(modal) {}

// Frees the pictures still owned when Detach has not run. After Detach the map is empty, so
// nothing is deleted twice.
Win32DialogSurface::~Win32DialogSurface() {
  for (auto& [id, bitmap] : bitmaps_)
    ::DeleteObject(bitmap);
}

// Runs the call with the window handle on the thread that owns the window and returns its result,
// or a default value when there is no window. A caller on another thread blocks until the window's
// thread has handled the message, so it must not hold a lock that thread may be waiting for.
template <typename Call>
auto Win32DialogSurface::OnWindowThread(Call&& call) const -> std::invoke_result_t<Call, HWND> {
  using Result = std::invoke_result_t<Call, HWND>;
  // Read once, so the null test and the call use the same handle even if Detach clears hwnd_ in
  // between.
  HWND hwnd = hwnd_.load();
  if (hwnd == nullptr)
    return Result();
  if (::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId())
    return call(hwnd);
  if constexpr (std::is_void_v<Result>) {
    // Wrapping the lambda in std::function<void()> gives the message one fixed type to point at,
    // whatever Call is. The pointer and the captured references refer to this stack frame, which
    // stays alive because SendMessageW waits.
    std::function<void()> run = [&] { call(hwnd); };
    ::SendMessageW(hwnd, kRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&run));
  } else {
    // Keeps its default (0, false or an empty string) if the window goes before the message is
    // handled.
    Result result{};
    std::function<void()> run = [&] { result = call(hwnd); };
    ::SendMessageW(hwnd, kRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&run));
    return result;
  }
}

WindowHandle Win32DialogSurface::Handle() const {
  return reinterpret_cast<WindowHandle>(hwnd_.load());
}

void Win32DialogSurface::SetCaption(std::string_view text) {
  // Converted on the calling thread; the lambda just borrows the string, which is valid because
  // OnWindowThread does not return before the lambda is done.
  std::wstring wide = Wide(text);
  OnWindowThread([&](HWND hwnd) { ::SetWindowTextW(hwnd, wide.c_str()); });
}

std::string Win32DialogSurface::Caption() const {
  return OnWindowThread([&](HWND hwnd) { return WindowText(hwnd); });
}

void Win32DialogSurface::SetText(int controlId, std::string_view text) {
  std::wstring wide = Wide(text);
  OnWindowThread([&](HWND hwnd) { ::SetDlgItemTextW(hwnd, controlId, wide.c_str()); });
}

std::string Win32DialogSurface::Text(int controlId) const {
  return OnWindowThread([&](HWND hwnd) { return WindowText(Item(hwnd, controlId)); });
}

void Win32DialogSurface::Enable(int controlId, bool enabled) {
  OnWindowThread([&](HWND hwnd) {
    if (HWND item = Item(hwnd, controlId))
      ::EnableWindow(item, enabled ? TRUE : FALSE);
  });
}

// A missing control or window reads as disabled.
bool Win32DialogSurface::IsEnabled(int controlId) const {
  return OnWindowThread([&](HWND hwnd) {
    HWND item = Item(hwnd, controlId);
    return item != nullptr && ::IsWindowEnabled(item) != FALSE;
  });
}

void Win32DialogSurface::Show(int controlId, bool visible) {
  OnWindowThread([&](HWND hwnd) {
    if (HWND item = Item(hwnd, controlId))
      ::ShowWindow(item, visible ? SW_SHOW : SW_HIDE);
  });
}

// The last argument, TRUE, tells the dialog manager that the WPARAM is a control's handle and not
// a next/previous direction.
void Win32DialogSurface::SetFocus(int controlId) {
  OnWindowThread([&](HWND hwnd) {
    HWND item = Item(hwnd, controlId);
    if (item == nullptr)
      return;
    // WM_NEXTDLGCTL also moves the default push button along, as the dialog manager expects.
    ::SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    // Records a focus choice made during initialisation, because the dialog manager sets the focus
    // itself when WM_INITDIALOG is answered with TRUE.
    if (initialising_)
      focusSetDuringInit_ = true;
  });
}

bool Win32DialogSurface::IsKeyHeld(int virtualKey) const {
  // GetKeyState reports the state as of the messages the calling thread has taken from its queue,
  // so this belongs in code that handles that thread's input. The high bit means down; the mask
  // drops the toggle bit, which keys like Caps Lock also set.
  return (::GetKeyState(virtualKey) & 0x8000) != 0;
}

int Win32DialogSurface::FocusedControl() const {
  return OnWindowThread([&](HWND hwnd) {
    // GetFocus sees just the calling thread's focus, so it has to run on the window's thread. The
    // IsChild test also guarantees that the climb through the parents below reaches hwnd and ends.
    HWND focus = ::GetFocus();
    if (focus == nullptr || !::IsChild(hwnd, focus))
      return 0;
    // A control made of windows (a combo box's edit, ...) counts as the control itself.
    while (::GetParent(focus) != hwnd)
      focus = ::GetParent(focus);
    return ::GetDlgCtrlID(focus);
  });
}

// The state is passed on as a BST_ value: 0 unchecked, 1 checked, 2 indeterminate.
void Win32DialogSurface::SetCheck(int controlId, int state) {
  OnWindowThread([&](HWND hwnd) { ::CheckDlgButton(hwnd, controlId, static_cast<UINT>(state)); });
}

int Win32DialogSurface::Check(int controlId) const {
  return OnWindowThread(
      [&](HWND hwnd) { return static_cast<int>(::IsDlgButtonChecked(hwnd, controlId)); });
}

void Win32DialogSurface::SetFont(int controlId, int fontIndex) {
  OnWindowThread([&](HWND hwnd) {
    HWND item = Item(hwnd, controlId);
    HFONT font = fonts_.At(fontIndex, WindowDpi(hwnd));
    if (item != nullptr && font != nullptr)
      ::SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  });
}

void Win32DialogSurface::SetBitmap(int controlId, int bitmapResourceId) {
  OnWindowThread([&](HWND hwnd) {
    HWND item = Item(hwnd, controlId);
    if (item == nullptr)
      return;
    // Loaded before the old picture is touched, so a failed load leaves the control unchanged.
    // Width and height 0 without LR_DEFAULTSIZE keep the resource's own size.
    auto bitmap = static_cast<HBITMAP>(::LoadImageW(instance_, MAKEINTRESOURCEW(bitmapResourceId),
                                                    IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (bitmap == nullptr)
      return;
    auto previous = reinterpret_cast<HBITMAP>(
        ::SendMessageW(item, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    // The first call finds owned null and frees the template's picture T, then owns A. In the
    // second call the control hands back A, which equals owned, so it is deleted once, by the
    // second test, and B becomes owned. If a copy of A comes back instead, both are deleted.
    HBITMAP& owned = bitmaps_[controlId];
    // What the control hands back is ours to free: the picture the template loaded, or a copy
    // the control made of our previous picture (rather than the picture itself).
    if (previous != nullptr && previous != owned)
      ::DeleteObject(previous);
    if (owned != nullptr)
      ::DeleteObject(owned);
    owned = bitmap;
    ::InvalidateRect(item, nullptr, TRUE);
    ::UpdateWindow(item);
  });
}

// Limits what the user can type or paste; text put in through SetText is not cut.
void Win32DialogSurface::SetTextLimit(int controlId, int limit) {
  OnWindowThread([&](HWND hwnd) {
    HWND item = Item(hwnd, controlId);
    if (item == nullptr)
      return;
    // The two messages carry the limit in different parameters: EM_EXLIMITTEXT in the LPARAM,
    // EM_LIMITTEXT in the WPARAM.
    if (IsRichEdit(item))
      ::SendMessageW(item, EM_EXLIMITTEXT, 0, limit);
    else
      ::SendMessageW(item, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  });
}

void Win32DialogSurface::SetReadOnly(int controlId, bool readOnly) {
  OnWindowThread([&](HWND hwnd) {
    if (HWND item = Item(hwnd, controlId))
      ::SendMessageW(item, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
  });
}

void Win32DialogSurface::EnableMenuItem(int commandId, bool enabled) {
  OnWindowThread([&](HWND hwnd) {
    // MF_BYCOMMAND also searches the submenus, so the id is enough wherever the item sits in the
    // menu bar.
    if (HMENU menu = ::GetMenu(hwnd))
      ::EnableMenuItem(menu, static_cast<UINT>(commandId),
                       MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  });
}

bool Win32DialogSurface::IsMenuItemEnabled(int commandId) const {
  return OnWindowThread([&](HWND hwnd) {
    HMENU menu = ::GetMenu(hwnd);
    if (menu == nullptr)
      return false;
    UINT state = ::GetMenuState(menu, static_cast<UINT>(commandId), MF_BYCOMMAND);
    // GetMenuState answers -1 for an unknown command, which counts as not enabled here.
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
  });
}

void Win32DialogSurface::CheckMenuItem(int commandId, bool checked) {
  OnWindowThread([&](HWND hwnd) {
    if (HMENU menu = ::GetMenu(hwnd))
      ::CheckMenuItem(menu, static_cast<UINT>(commandId),
                      MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  });
}

// Replaces the whole content of one popup, chosen by its zero-based position in the menu bar.
// Captions are converted in the order of the items, so index i means the same entry in both
// vectors.
void Win32DialogSurface::SetPopupItems(int popupIndex, const std::vector<MenuCommand>& items) {
  std::vector<std::wstring> captions;
  for (const MenuCommand& item : items)
    captions.push_back(Wide(item.caption));
  OnWindowThread([&](HWND hwnd) {
    HMENU popup = ::GetSubMenu(::GetMenu(hwnd), popupIndex);
    if (popup == nullptr)
      return;
    // Deleting an item moves the rest up, so position 0 is deleted until none is left. A count of
    // -1 for a failed query ends the loop as well.
    while (::GetMenuItemCount(popup) > 0)
      ::DeleteMenu(popup, 0, MF_BYPOSITION);
    for (size_t i = 0; i < items.size(); ++i)
      ::AppendMenuW(popup, MF_STRING | MF_ENABLED, static_cast<UINT_PTR>(items[i].commandId),
                    captions[i].c_str());
    ::DrawMenuBar(hwnd);
  });
}

bool Win32DialogSurface::IsMenuItemChecked(int commandId) const {
  return OnWindowThread([&](HWND hwnd) {
    HMENU menu = ::GetMenu(hwnd);
    if (menu == nullptr)
      return false;
    UINT state = ::GetMenuState(menu, static_cast<UINT>(commandId), MF_BYCOMMAND);
    // An unknown command gives -1, whose bits are all set; without the first test it would read as
    // checked.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
  });
}

// Menus belong to no thread: the owner's menu is changed from here, whichever thread runs it.
void Win32DialogSurface::CheckOwnerMenuItem(int commandId, bool checked) {
  OnWindowThread([&](HWND hwnd) {
    HWND owner = ::GetWindow(hwnd, GW_OWNER);
    if (owner == nullptr)
      return;
    if (HMENU menu = ::GetMenu(owner))
      ::CheckMenuItem(menu, static_cast<UINT>(commandId),
                      MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  });
}

void Win32DialogSurface::ListAddColumn(int controlId, int column, std::string_view title,
                                       int width) {
  std::wstring wide = Wide(title);
  OnWindowThread([&](HWND hwnd) {
    HWND list = Item(hwnd, controlId);
    if (list == nullptr)
      return;
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    info.fmt = LVCFMT_LEFT;
    info.cx = ScaledToDpi(width, WindowDpi(hwnd));
    info.pszText = wide.data();
    info.iSubItem = column;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&info));
  });
}

void Win32DialogSurface::ListClear(int controlId) {
  OnWindowThread(
      [&](HWND hwnd) { ::SendDlgItemMessageW(hwnd, controlId, LVM_DELETEALLITEMS, 0, 0); });
}

// A list-view row is built in two steps: inserting the item sets cell 0, then each further cell is
// set as a sub-item. With 4 rows present, the cells a, b, c are inserted at index 4 and columns 1
// and 2 follow. Returns the new row, or -1.
int Win32DialogSurface::ListAddRow(int controlId, const std::vector<std::string>& cells) {
  std::vector<std::wstring> wide;
  wide.reserve(cells.size());
  for (const std::string& cell : cells)
    wide.push_back(Wide(cell));
  // A row without cells still gets one empty text, since wide[0] is read below.
  if (wide.empty())
    wide.emplace_back();
  return RowOnWindowThread([&](HWND hwnd) {
    HWND list = Item(hwnd, controlId);
    if (list == nullptr)
      return -1;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = wide[0].data();
    // A sorting list may place the item elsewhere than asked, so the remaining cells use the
    // returned row.
    int row =
        static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0)
      return -1;
    for (size_t column = 1; column < wide.size(); ++column) {
      LVITEMW cell{};
      cell.iSubItem = static_cast<int>(column);
      cell.pszText = wide[column].data();
      ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&cell));
    }
    return row;
  });
}

void Win32DialogSurface::ListSetCell(int controlId, int row, int column, std::string_view text) {
  std::wstring wide = Wide(text);
  OnWindowThread([&](HWND hwnd) {
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = wide.data();
    ::SendDlgItemMessageW(hwnd, controlId, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                          reinterpret_cast<LPARAM>(&cell));
  });
}

std::string Win32DialogSurface::ListCell(int controlId, int row, int column) const {
  return OnWindowThread([&](HWND hwnd) -> std::string {
    HWND list = Item(hwnd, controlId);
    if (list == nullptr || row < 0)
      return {};
    // The control copies at most the buffer's size less one: grow until the text fits.
    for (int size = 256; size <= (1 << 20); size *= 4) {
      std::wstring buffer(static_cast<size_t>(size), L'\0');
      LVITEMW cell{};
      cell.iSubItem = column;
      cell.pszText = buffer.data();
      cell.cchTextMax = size;
      int length = static_cast<int>(::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                                   reinterpret_cast<LPARAM>(&cell)));
      if (length < size - 1) {
        buffer.resize(static_cast<size_t>(length < 0 ? 0 : length));
        return Narrow(buffer);
      }
    }
    // Reached when the text fills even the largest buffer; the caller gets an empty string, not a
    // cut one.
    return {};
  });
}

int Win32DialogSurface::ListRowCount(int controlId) const {
  return OnWindowThread([&](HWND hwnd) {
    return static_cast<int>(::SendDlgItemMessageW(hwnd, controlId, LVM_GETITEMCOUNT, 0, 0));
  });
}

int Win32DialogSurface::ListSelection(int controlId) const {
  return RowOnWindowThread([&](HWND hwnd) {
    // Sending to a missing control returns 0, which would look like row 0 being selected.
    if (Item(hwnd, controlId) == nullptr)
      return -1;
    // Starting at -1 makes the search include row 0. With several rows selected the first one is
    // returned, with none -1.
    return static_cast<int>(::SendDlgItemMessageW(hwnd, controlId, LVM_GETNEXTITEM,
                                                  static_cast<WPARAM>(-1), LVNI_SELECTED));
  });
}

void Win32DialogSurface::ListSelect(int controlId, int row) {
  OnWindowThread([&](HWND hwnd) {
    HWND list = Item(hwnd, controlId);
    if (list == nullptr)
      return;
    // Sent with item index -1, this clears selection and focus on all rows at once. stateMask
    // names the bits to change, state their new values.
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    clear.state = 0;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(&clear));
    int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // The clearing has already happened, so passing -1, or row 5 of a 5-row list, simply leaves
    // nothing selected.
    if (row < 0 || row >= count)
      return;
    LVITEMW select{};
    select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&select));
    ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  });
}

// Redraw is off while the rows go in, and the control makes room for all of them first.
void Win32DialogSurface::ListSetRows(int controlId,
                                     const std::vector<std::vector<std::string>>& rows) {
  // Replaces all rows. Switching redraw back on does not repaint what changed meanwhile, hence the
  // InvalidateRect at the end.
  OnWindowThread([&](HWND hwnd) {
    HWND list = Item(hwnd, controlId);
    if (list == nullptr)
      return;
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    ::SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows.size()),
                   LVSICF_NOINVALIDATEALL);
    // One buffer serves all cells in turn, because the control copies the text while it handles
    // the message.
    std::wstring wide;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::vector<std::string>& cells = rows[i];
      // A row without cells is inserted with empty text, not left out, so the later rows keep
      // their places.
      wide = Wide(cells.empty() ? std::string_view() : std::string_view(cells[0]));
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      item.pszText = wide.data();
      const auto row = static_cast<int>(
          ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      // A row that cannot be inserted is skipped with its cells; the others still go in.
      if (row < 0)
        continue;
      for (std::size_t column = 1; column < cells.size(); ++column) {
        wide = Wide(cells[column]);
        LVITEMW cell{};
        cell.iSubItem = static_cast<int>(column);
        cell.pszText = wide.data();
        ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&cell));
      }
    }
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
  });
}

void Win32DialogSurface::ListBoxClear(int controlId) {
  OnWindowThread([&](HWND hwnd) { ::SendDlgItemMessageW(hwnd, controlId, LB_RESETCONTENT, 0, 0); });
}

int Win32DialogSurface::ListBoxAdd(int controlId, std::string_view text) {
  std::wstring wide = Wide(text);
  return RowOnWindowThread([&](HWND hwnd) {
    if (Item(hwnd, controlId) == nullptr)
      return -1;
    auto row = ::SendDlgItemMessageW(hwnd, controlId, LB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(wide.c_str()));
    // LB_ERR and LB_ERRSPACE are both negative and become -1. In a sorted box the returned row
    // need not be the last one.
    return row < 0 ? -1 : static_cast<int>(row);
  });
}

std::string Win32DialogSurface::ListBoxText(int controlId, int row) const {
  return OnWindowThread([&](HWND hwnd) -> std::string {
    HWND box = Item(hwnd, controlId);
    if (box == nullptr || row < 0)
      return {};
    // LB_GETTEXT takes no buffer size and writes the full text plus a terminator, so the buffer
    // must be sized from the length asked here. A row that does not exist and an empty row both
    // give an empty string.
    auto length = ::SendMessageW(box, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length == LB_ERR || length <= 0)
      return {};
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    auto copied = ::SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(row),
                                 reinterpret_cast<LPARAM>(buffer.data()));
    if (copied == LB_ERR || copied < 0)
      return {};
    buffer.resize(static_cast<size_t>(copied));
    return Narrow(buffer);
  });
}

int Win32DialogSurface::ListBoxCount(int controlId) const {
  return OnWindowThread([&](HWND hwnd) {
    if (Item(hwnd, controlId) == nullptr)
      return 0;
    auto count = ::SendDlgItemMessageW(hwnd, controlId, LB_GETCOUNT, 0, 0);
    // LB_ERR counts as no rows.
    return count < 0 ? 0 : static_cast<int>(count);
  });
}

int Win32DialogSurface::ListBoxSelection(int controlId) const {
  return RowOnWindowThread([&](HWND hwnd) {
    if (Item(hwnd, controlId) == nullptr)
      return -1;
    auto row = ::SendDlgItemMessageW(hwnd, controlId, LB_GETCURSEL, 0, 0);
    return row < 0 ? -1 : static_cast<int>(row);
  });
}

// A row of -1 removes the selection in a single-selection box.
void Win32DialogSurface::ListBoxSelect(int controlId, int row) {
  OnWindowThread([&](HWND hwnd) {
    ::SendDlgItemMessageW(hwnd, controlId, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  });
}

// An index of -1 appends. Unlike ListBoxAdd, this keeps the given position even in a sorted box.
void Win32DialogSurface::ListBoxInsert(int controlId, int index, std::string_view text) {
  std::wstring wide = Wide(text);
  OnWindowThread([&](HWND hwnd) {
    ::SendDlgItemMessageW(hwnd, controlId, LB_INSERTSTRING, static_cast<WPARAM>(index),
                          reinterpret_cast<LPARAM>(wide.c_str()));
  });
}

void Win32DialogSurface::ListBoxDelete(int controlId, int row) {
  OnWindowThread([&](HWND hwnd) {
    if (row >= 0)
      ::SendDlgItemMessageW(hwnd, controlId, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
  });
}

// Wrap a batch of changes in a call with true and one with false. The calls do not nest: the first
// release turns drawing on again and repaints the whole box.
void Win32DialogSurface::HoldListBoxDrawing(int controlId, bool held) {
  OnWindowThread([&](HWND hwnd) {
    HWND box = Item(hwnd, controlId);
    if (box == nullptr)
      return;
    ::SendMessageW(box, WM_SETREDRAW, held ? FALSE : TRUE, 0);
    if (!held)
      ::InvalidateRect(box, nullptr, TRUE);
  });
}

// The width is in pixels, as returned by ListBoxSetRows and TextWidth. A negative value is taken
// as 0.
void Win32DialogSurface::ListBoxSetHorizontalExtent(int controlId, int pixels) {
  OnWindowThread([&](HWND hwnd) {
    ::SendDlgItemMessageW(hwnd, controlId, LB_SETHORIZONTALEXTENT,
                          static_cast<WPARAM>(pixels < 0 ? 0 : pixels), 0);
  });
}

// Redraw is off while the rows go in; the box makes room for all of them first, and one device
// context measures every row.
int Win32DialogSurface::ListBoxSetRows(int controlId, const std::vector<std::string>& rows) {
  // Returns the width in pixels of the widest row, or 0 when there is none, so the caller can set
  // the horizontal extent without measuring again.
  return OnWindowThread([&](HWND hwnd) {
    HWND box = Item(hwnd, controlId);
    if (box == nullptr)
      return 0;
    ::SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(box, LB_RESETCONTENT, 0, 0);
    // All rows are converted before the first is added, since LB_INITSTORAGE needs the total size.
    std::vector<std::wstring> wide;
    wide.reserve(rows.size());
    std::size_t characters = 0;
    for (const std::string& row : rows) {
      wide.push_back(Wide(row));
      // One more for each terminator. The rows "ab" and "c" make 3 + 2 = 5 characters, which at 2
      // bytes each asks for 10 bytes.
      characters += wide.back().size() + 1;
    }
    ::SendMessageW(box, LB_INITSTORAGE, static_cast<WPARAM>(rows.size()),
                   static_cast<LPARAM>(characters * sizeof(wchar_t)));
    HDC dc = ::GetDC(box);
    HGDIOBJ previous = nullptr;
    if (dc != nullptr) {
      // A fresh device context has the system font selected, so the box's own font must be
      // selected for the widths to match what is drawn. No font from WM_GETFONT means the box uses
      // the system font.
      auto font = reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0));
      previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    }
    int widest = 0;
    for (const std::wstring& text : wide) {
      ::SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      SIZE size{};
      // Without a device context the rows are still added; just the measured width stays 0.
      if (dc != nullptr &&
          ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size))
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    if (dc != nullptr) {
      if (previous != nullptr)
        ::SelectObject(dc, previous);
      ::ReleaseDC(box, dc);
    }
    ::SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(box, nullptr, TRUE);
    return widest;
  });
}

int Win32DialogSurface::TextWidth(int controlId, std::string_view text) const {
  std::wstring wide = Wide(text);
  // Measures as ListBoxSetRows does, in the control's own font; 0 when the control or its device
  // context is missing.
  return OnWindowThread([&](HWND hwnd) {
    HWND control = Item(hwnd, controlId);
    HDC dc = control != nullptr ? ::GetDC(control) : nullptr;
    if (dc == nullptr)
      return 0;
    auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    if (previous != nullptr)
      ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return static_cast<int>(size.cx);
  });
}

void Win32DialogSurface::SetProgress(int controlId, int position, int maximum) {
  OnWindowThread([&](HWND hwnd) {
    // The range is set before the position because the bar clamps the position to its current
    // range. With the default range of 0 to 100, position 150 of 200 would otherwise end up at
    // 100.
    HWND bar = Item(hwnd, controlId);
    if (bar == nullptr)
      return;
    ::SendMessageW(bar, PBM_SETRANGE32, 0, maximum);
    ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  });
}

// With no callback, the ticks arrive as WM_TIMER in the window procedure. Starting an id that is
// already running replaces that timer.
void Win32DialogSurface::StartTimer(int timerId, unsigned periodMs) {
  OnWindowThread(
      [&](HWND hwnd) { ::SetTimer(hwnd, static_cast<UINT_PTR>(timerId), periodMs, nullptr); });
}

// A WM_TIMER already in the queue is not removed, so one more tick may arrive after this.
void Win32DialogSurface::StopTimer(int timerId) {
  OnWindowThread([&](HWND hwnd) { ::KillTimer(hwnd, static_cast<UINT_PTR>(timerId)); });
}

// Windows refuses a hot key for a window of another thread, so the registration runs on the
// window's thread. The answer is also false when there is no window or the combination is already
// taken.
bool Win32DialogSurface::RegisterHotKey(int id, unsigned modifiers, int virtualKey) {
  bool registered = false;
  OnWindowThread([&](HWND hwnd) {
    // Held down, the key answers once, not once per repeat.
    registered = ::RegisterHotKey(hwnd, id, modifiers | MOD_NOREPEAT,
                                  static_cast<UINT>(virtualKey)) != FALSE;
  });
  return registered;
}

void Win32DialogSurface::UnregisterHotKey(int id) {
  OnWindowThread([&](HWND hwnd) { ::UnregisterHotKey(hwnd, id); });
}

void Win32DialogSurface::PostToSelf(unsigned message) {
  // Posting works from any thread and returns at once, so there is no need to go through
  // OnWindowThread. The message is handled later, when the window's thread takes it from its
  // queue.
  HWND hwnd = Hwnd();
  if (hwnd != nullptr)
    ::PostMessageW(hwnd, message, 0, 0);
}

int Win32DialogSurface::MessageBox(std::string_view text, std::string_view caption,
                                   unsigned flags) {
  std::wstring wideText = Wide(text);
  std::wstring wideCaption = Wide(caption);
  HWND hwnd = hwnd_.load();
  if (hwnd == nullptr) {
    // No window (any more): the question still deserves an answer from the user.
    return ::MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), flags);
  }
  // Shown from the window's thread so the box can disable its owner while it is open. A caller on
  // another thread waits here until the user has answered.
  return OnWindowThread([&](HWND window) {
    return ::MessageBoxW(window, wideText.c_str(), wideCaption.c_str(), flags);
  });
}

void Win32DialogSurface::ShowWindow(ShowMode mode) {
  // The mode's number is passed on as the SW_ command, so the values of ShowMode must stay equal
  // to those.
  OnWindowThread([&](HWND hwnd) { ::ShowWindow(hwnd, static_cast<int>(mode)); });
}

bool Win32DialogSurface::IsMinimized() const {
  return OnWindowThread([&](HWND hwnd) { return ::IsIconic(hwnd) != FALSE; });
}

void Win32DialogSurface::BringToFront() {
  OnWindowThread([&](HWND hwnd) {
    if (::IsIconic(hwnd))
      ::ShowWindow(hwnd, SW_RESTORE);
    ::SetForegroundWindow(hwnd);
    ::BringWindowToTop(hwnd);
  });
}

void Win32DialogSurface::AppendSystemMenuItem(int commandId, std::string_view text) {
  std::wstring wide = Wide(text);
  OnWindowThread([&](HWND hwnd) {
    // FALSE asks for this window's own copy of the system menu, which may be changed. The added
    // command arrives as WM_SYSCOMMAND, not WM_COMMAND.
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    if (menu == nullptr)
      return;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(commandId), wide.c_str());
  });
}

void Win32DialogSurface::Repaint() {
  OnWindowThread([&](HWND hwnd) {
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
  });
}

// Records the result and ends the window in the way its state allows. Without a window nothing is
// recorded. On a modal dialog Close(1) followed by Close(2) leaves 1; a modeless one has no such
// test.
void Win32DialogSurface::Close(int result) {
  OnWindowThread([&](HWND hwnd) {
    if (closeRequested_.load() && modal_)
      return;  // the first result stands
    // Stored before the flag, so a reader that sees closeRequested_ set also finds the result in
    // place.
    result_.store(result);
    closeRequested_.store(true);
    if (initialising_)
      return;  // the host ends the window once its creation returns
    if (modal_)
      ::PostMessageW(hwnd, WM_NULL, 0, 0);  // wakes the modal loop, which ends the window
    else
      ::DestroyWindow(hwnd);
  });
}

// Ends the phase in which Close leaves the window alone and SetFocus is recorded; from here Close
// acts at once.
void Win32DialogSurface::EndInit(bool accepted) {
  initialising_ = false;
  initAccepted_ = accepted;
}

// A picture control loads the bitmap its template names; taken out of the control with
// STM_SETIMAGE it is the program's to free, on Windows as under Wine, where the control would
// otherwise keep it after it is gone (a dialog background is 664 KB, lost each time a window
// opened). The pictures SetBitmap gave are freed with the surface.
void Win32DialogSurface::ReleaseTemplatePictures() {
  // Needs the window and its controls still present, and bitmaps_ still filled, so it has to run
  // before Detach.
  HWND hwnd = hwnd_.load();
  if (hwnd == nullptr)
    return;
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    // The type is a number within the style's low bits, so it is masked out and compared as a
    // whole. Static controls that show text or icons are passed over.
    if (::GetClassNameW(child, name, 16) <= 0 || ::lstrcmpiW(name, L"Static") != 0 ||
        (::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
      continue;
    // Setting a null bitmap hands back the current one and leaves the control without a picture.
    const auto picture = reinterpret_cast<HBITMAP>(
        ::SendMessageW(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(nullptr)));
    const auto owned = bitmaps_.find(::GetDlgCtrlID(child));
    // A picture found in bitmaps_ is left to Detach or the destructor; deleting it here would free
    // it twice. A copy the control made differs from the owned handle and is deleted.
    if (picture != nullptr && (owned == bitmaps_.end() || owned->second != picture))
      ::DeleteObject(picture);
  }
}

// Cuts the surface off from its window. The handle goes first, so later calls find no window while
// the object itself stays usable. Clearing the map keeps the destructor from deleting the same
// bitmaps again.
void Win32DialogSurface::Detach() {
  hwnd_.store(nullptr);
  for (auto& [id, bitmap] : bitmaps_)
    ::DeleteObject(bitmap);
  bitmaps_.clear();
}

}  // namespace parlino::win32
