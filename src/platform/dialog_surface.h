#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_handle.h"

namespace parlino {

// Message box flags and results, with the numeric values of the Win32 API so that the
// portable code and the Win32 side agree without a translation table.
namespace mb {
inline constexpr unsigned kOk = 0x0;
inline constexpr unsigned kYesNo = 0x4;
inline constexpr unsigned kIconError = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconWarning = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace mb

// Modifier bits of a hot key, with the values of the Win32 API (MOD_ALT, ...).
namespace hot_key {
inline constexpr unsigned kAlt = 0x1;
inline constexpr unsigned kControl = 0x2;
inline constexpr unsigned kShift = 0x4;
}  // namespace hot_key

// How a window is shown (ShowWindow's commands).
enum class ShowMode { kHide = 0, kNormal = 1, kMinimize = 6, kRestore = 9 };

// One open dialog window, addressed by its documented control and menu command ids.
// Texts are UTF-8. The Win32 side converts them to UTF-16 at the call.
class DialogSurface {
 public:
  virtual ~DialogSurface() = default;

  virtual WindowHandle Handle() const = 0;

  // Caption and control texts.
  virtual void SetCaption(std::string_view text) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetText(int controlId, std::string_view text) = 0;
  virtual std::string Text(int controlId) const = 0;

  // Control state.
  virtual void Enable(int controlId, bool enabled) = 0;
  virtual bool IsEnabled(int controlId) const = 0;
  virtual void Show(int controlId, bool visible) = 0;
  virtual void SetFocus(int controlId) = 0;
  virtual int FocusedControl() const = 0;  // 0 when the focus is elsewhere
  // Whether a key (virtual-key code) was held when the message being handled was sent.
  virtual bool IsKeyHeld(int virtualKey) const = 0;
  virtual void SetCheck(int controlId, int state) = 0;
  virtual int Check(int controlId) const = 0;
  // An index of the shared FontSet (src/app/font_set.h), made for the window's dots per inch.
  virtual void SetFont(int controlId, int fontIndex) = 0;
  virtual void SetBitmap(int controlId, int bitmapResourceId) = 0;
  virtual void SetTextLimit(int controlId, int limit) = 0;
  virtual void SetReadOnly(int controlId, bool readOnly) = 0;

  // The window's menu (menu commands by id).
  virtual void EnableMenuItem(int commandId, bool enabled) = 0;
  virtual bool IsMenuItemEnabled(int commandId) const = 0;
  virtual void CheckMenuItem(int commandId, bool checked) = 0;
  virtual bool IsMenuItemChecked(int commandId) const = 0;
  // Replaces every item of the menu bar's popup at popupIndex (0 = the first) with items, all
  // enabled, and redraws the menu bar.
  struct MenuCommand {
    int commandId;
    std::string caption;
  };
  virtual void SetPopupItems(int popupIndex, const std::vector<MenuCommand>& items) = 0;
  // The same command's check mark in the menu of the window that owns this one (the main window
  // for its secondary dialogs); nothing when there is no owner or it has no such item.
  virtual void CheckOwnerMenuItem(int /*commandId*/, bool /*checked*/) {}

  // List view controls (report view). Rows and columns count from 0; -1 means none. A column's
  // width is given in pixels at 96 dots per inch and grows with the window's dots per inch.
  virtual void ListAddColumn(int controlId, int column, std::string_view title, int width) = 0;
  virtual void ListClear(int controlId) = 0;
  virtual int ListAddRow(int controlId, const std::vector<std::string>& cells) = 0;
  virtual void ListSetCell(int controlId, int row, int column, std::string_view text) = 0;
  virtual std::string ListCell(int controlId, int row, int column) const = 0;
  virtual int ListRowCount(int controlId) const = 0;
  virtual int ListSelection(int controlId) const = 0;
  virtual void ListSelect(int controlId, int row) = 0;  // also focuses and scrolls to it
  // Replaces every row at once (drawn once, at the end): what ListClear and one ListAddRow per
  // row do, faster for long lists.
  virtual void ListSetRows(int controlId, const std::vector<std::vector<std::string>>& rows) {
    ListClear(controlId);
    for (const std::vector<std::string>& row : rows)
      ListAddRow(controlId, row);
  }

  // List box controls.
  virtual void ListBoxClear(int controlId) = 0;
  virtual int ListBoxAdd(int controlId, std::string_view text) = 0;
  virtual std::string ListBoxText(int controlId, int row) const = 0;
  virtual int ListBoxCount(int controlId) const = 0;
  virtual int ListBoxSelection(int controlId) const = 0;
  virtual void ListBoxSelect(int controlId, int row) = 0;
  // Inserts a row at index (0 = the top) without sorting; removes one row.
  virtual void ListBoxInsert(int controlId, int index, std::string_view text) = 0;
  virtual void ListBoxDelete(int controlId, int row) = 0;
  // Held, a list box takes rows without drawing anything, its scroll bar included; released, it
  // is drawn once, as it is then.
  virtual void HoldListBoxDrawing(int /*controlId*/, bool /*held*/) {}
  // Replaces every row at once (drawn once, at the end) and returns the width in pixels of the
  // widest row, as TextWidth measures it (0 for none): what ListBoxClear, one ListBoxAdd and one
  // TextWidth per row do, faster for long lists.
  virtual int ListBoxSetRows(int controlId, const std::vector<std::string>& rows) {
    ListBoxClear(controlId);
    int widest = 0;
    for (const std::string& row : rows) {
      ListBoxAdd(controlId, row);
      widest = std::max(widest, TextWidth(controlId, row));
    }
    return widest;
  }
  // The width the list box scrolls horizontally, in pixels.
  virtual void ListBoxSetHorizontalExtent(int controlId, int pixels) = 0;
  // The width in pixels of text drawn in the control's font (one line; line breaks count as
  // the list box draws them).
  virtual int TextWidth(int controlId, std::string_view text) const = 0;

  // Progress bar controls.
  virtual void SetProgress(int controlId, int position, int maximum) = 0;

  // Timers of this window, ids local to it.
  virtual void StartTimer(int timerId, unsigned periodMs) = 0;
  virtual void StopTimer(int timerId) = 0;

  // Queues an application message (0x8000 and above) for this window and returns at once; it
  // reaches Dialog::OnAppMessage once the messages handled now have returned. A step started
  // this way never runs nested inside the handler that asked for it.
  virtual void PostToSelf(unsigned message) = 0;

  // A key combination that reaches this window from any program (RegisterHotKey): pressing it
  // calls Dialog::OnHotKey(id). modifiers are the hot key modifier bits below. False when the
  // combination could not be had (another program holds it). Ids are local to the window.
  virtual bool RegisterHotKey(int /*id*/, unsigned /*modifiers*/, int /*virtualKey*/) {
    return false;
  }
  virtual void UnregisterHotKey(int /*id*/) {}

  // Modal message box owned by this window; returns mb::kIdOk, kIdYes, ...
  virtual int MessageBox(std::string_view text, std::string_view caption, unsigned flags) = 0;

  // The window itself.
  virtual void ShowWindow(ShowMode mode) = 0;
  virtual bool IsMinimized() const = 0;
  virtual void BringToFront() = 0;
  virtual void AppendSystemMenuItem(int commandId, std::string_view text) = 0;  // after a separator
  // Draws the whole window again (its background included) at once.
  virtual void Repaint() {}
  virtual void Close(int result) = 0;  // ends a modal dialog with result, destroys a modeless one
};

}  // namespace parlino
