#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog_surface.h"

namespace parlino::testing {

// An in-memory window: every control, menu item, list and timer the dialog logic touches.
// Controls and menu items spring into existence on first use, enabled and unchecked.
class FakeDialogSurface : public DialogSurface {
 public:
  // State of one control. The font starts at -1 so that a test can tell "never set" from font 0,
  // which dialogs do use. Limit and read-only flag are only stored; they do not restrict SetText.
  struct Control {
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    int check = 0;
    int font = -1;
    int bitmap = 0;
    int textLimit = 0;
    int progress = 0;
    int progressMax = 0;
  };
  struct MenuItem {
    bool enabled = true;
    bool checked = false;
  };
  // Serves both list views and list boxes, in two separate maps, so the same id can be used in
  // each. A list box row is a row with one cell. Rows may differ in length, and a selection of -1
  // means none.
  struct ListView {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    int selection = -1;
  };
  struct MessageBoxCall {
    std::string text;
    std::string caption;
    unsigned flags;
  };

  explicit FakeDialogSurface(WindowHandle handle = 0x1000) : handle_(handle) {}

  WindowHandle Handle() const override { return handle_; }
  void SetCaption(std::string_view text) override { caption = text; }
  std::string Caption() const override { return caption; }
  void SetText(int id, std::string_view text) override { controls[id].text = text; }
  // An id that was never touched reads as empty text, so a mistyped id in a test shows up as a
  // missing value and not as an error.
  std::string Text(int id) const override { return Find(id).text; }
  void Enable(int id, bool enabled) override { controls[id].enabled = enabled; }
  bool IsEnabled(int id) const override { return Find(id).enabled; }
  void Show(int id, bool visible) override { controls[id].visible = visible; }
  void SetFocus(int id) override { focus = id; }
  int FocusedControl() const override { return focus; }
  bool IsKeyHeld(int virtualKey) const override { return heldKeys.count(virtualKey) != 0; }
  void SetCheck(int id, int state) override { controls[id].check = state; }
  int Check(int id) const override { return Find(id).check; }
  void SetFont(int id, int fontIndex) override { controls[id].font = fontIndex; }
  void SetBitmap(int id, int bitmap) override { controls[id].bitmap = bitmap; }
  void SetTextLimit(int id, int limit) override { controls[id].textLimit = limit; }
  void SetReadOnly(int id, bool readOnly) override { controls[id].readOnly = readOnly; }

  void EnableMenuItem(int id, bool enabled) override { menu[id].enabled = enabled; }
  bool IsMenuItemEnabled(int id) const override { return FindMenu(id).enabled; }
  void CheckMenuItem(int id, bool checked) override { menu[id].checked = checked; }
  bool IsMenuItemChecked(int id) const override { return FindMenu(id).checked; }
  void SetPopupItems(int popupIndex, const std::vector<MenuCommand>& items) override {
    // The old items' states must go before the list that names them is overwritten. An item that
    // is in both the old and the new list therefore loses its state too and starts enabled and
    // unchecked.
    for (const MenuCommand& old : popups[popupIndex])
      menu.erase(old.commandId);
    popups[popupIndex] = items;
    for (const MenuCommand& item : items)
      menu[item.commandId] = MenuItem{};
    ++menuBarRedraws;
  }
  // Goes to the owner's surface when the host knows it, else is kept in ownerMenuChecks.
  void CheckOwnerMenuItem(int id, bool checked) override {
    if (owner != nullptr)
      owner->CheckMenuItem(id, checked);
    else
      ownerMenuChecks[id] = checked;
  }

  void ListAddColumn(int id, int column, std::string_view title, int width) override {
    auto& cols = lists[id].columns;
    if (static_cast<int>(cols.size()) <= column)
      cols.resize(column + 1);
    cols[column] = title;
    auto& widths = columnWidths[id];
    if (static_cast<int>(widths.size()) <= column)
      widths.resize(column + 1);
    widths[column] = width;
  }
  void ListClear(int id) override {
    lists[id].rows.clear();
    lists[id].selection = -1;
    ++listClears[id];
  }
  int ListAddRow(int id, const std::vector<std::string>& cells) override {
    lists[id].rows.push_back(cells);
    return static_cast<int>(lists[id].rows.size()) - 1;
  }
  void ListSetCell(int id, int row, int column, std::string_view text) override {
    auto& rows = lists[id].rows;
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0)
      return;
    if (static_cast<int>(rows[row].size()) <= column)
      rows[row].resize(column + 1);
    rows[row][column] = text;
  }
  std::string ListCell(int id, int row, int column) const override {
    auto it = lists.find(id);
    if (it == lists.end() || row < 0 || row >= static_cast<int>(it->second.rows.size()))
      return {};
    const auto& cells = it->second.rows[row];
    return column >= 0 && column < static_cast<int>(cells.size()) ? cells[column] : std::string();
  }
  int ListRowCount(int id) const override {
    auto it = lists.find(id);
    return it == lists.end() ? 0 : static_cast<int>(it->second.rows.size());
  }
  int ListSelection(int id) const override {
    auto it = lists.find(id);
    return it == lists.end() ? -1 : it->second.selection;
  }
  void ListSelect(int id, int row) override {
    lists[id].selection = row >= 0 && row < ListRowCount(id) ? row : -1;
  }
  // onListSetRows runs first: what the window's thread handles before the rows arrive.
  void ListSetRows(int id, const std::vector<std::vector<std::string>>& rows) override {
    if (onListSetRows)
      onListSetRows(id);
    DialogSurface::ListSetRows(id, rows);
  }

  void ListBoxClear(int id) override { listBoxes[id].rows.clear(), listBoxes[id].selection = -1; }
  int ListBoxAdd(int id, std::string_view text) override {
    listBoxes[id].rows.push_back({std::string(text)});
    return static_cast<int>(listBoxes[id].rows.size()) - 1;
  }
  std::string ListBoxText(int id, int row) const override {
    auto it = listBoxes.find(id);
    if (it == listBoxes.end() || row < 0 || row >= static_cast<int>(it->second.rows.size()))
      return {};
    // Cell 0 exists because ListBoxAdd and ListBoxInsert store one cell in each row.
    return it->second.rows[row][0];
  }
  int ListBoxCount(int id) const override {
    auto it = listBoxes.find(id);
    return it == listBoxes.end() ? 0 : static_cast<int>(it->second.rows.size());
  }
  int ListBoxSelection(int id) const override {
    auto it = listBoxes.find(id);
    return it == listBoxes.end() ? -1 : it->second.selection;
  }
  void ListBoxSelect(int id, int row) override {
    listBoxes[id].selection = row >= 0 && row < ListBoxCount(id) ? row : -1;
  }
  void ListBoxInsert(int id, int index, std::string_view text) override {
    auto& rows = listBoxes[id].rows;
    // An index below 0 or past the end means append. With two rows, 0 puts the text on top, 1
    // between them, and 2, -1 or 5 at the end. The correction has to come before the iterator is
    // formed.
    index =
        index < 0 || index > static_cast<int>(rows.size()) ? static_cast<int>(rows.size()) : index;
    rows.insert(rows.begin() + index, {std::string(text)});
  }
  void ListBoxDelete(int id, int row) override {
    auto& rows = listBoxes[id].rows;
    if (row >= 0 && row < static_cast<int>(rows.size()))
      rows.erase(rows.begin() + row);
  }
  // Holding is a state and not a count: holding a list twice still needs just one release. The
  // rows themselves go on changing while it is held.
  void HoldListBoxDrawing(int id, bool held) override {
    if (held)
      listBoxesNotDrawn.insert(id);
    else
      listBoxesNotDrawn.erase(id);
  }
  void ListBoxSetHorizontalExtent(int id, int pixels) override { horizontalExtents[id] = pixels; }
  // Every byte is 6 pixels wide.
  int TextWidth(int /*id*/, std::string_view text) const override {
    // The width follows the UTF-8 length and not the number of characters: "PING" is 24 pixels,
    // while one three-byte Japanese character is 18.
    return static_cast<int>(text.size()) * 6;
  }

  void SetProgress(int id, int position, int maximum) override {
    controls[id].progress = position;
    controls[id].progressMax = maximum;
  }

  // Starting a timer that already runs replaces its period, so there is one entry for each id.
  void StartTimer(int timerId, unsigned periodMs) override { timers[timerId] = periodMs; }
  void StopTimer(int timerId) override { timers.erase(timerId); }
  // Hot keys: a combination in takenHotKeys ((modifiers << 16) | key) is held by another program.
  bool RegisterHotKey(int id, unsigned modifiers, int virtualKey) override {
    // Packs both values into one number for the lookup: modifiers 2 with key 0x41 give 0x20041.
    const unsigned combination = (modifiers << 16) | static_cast<unsigned>(virtualKey);
    // A refused combination leaves hotKeys as it was, so one registered earlier under the same id
    // stays.
    if (takenHotKeys.count(combination) != 0)
      return false;
    hotKeys[id] = combination;
    return true;
  }
  void UnregisterHotKey(int id) override { hotKeys.erase(id); }
  bool TimerRunning(int timerId) const { return timers.count(timerId) != 0; }

  void PostToSelf(unsigned message) override { posted.push_back(message); }
  // Hands the queued messages to dialog in order, also those queued meanwhile, as the message
  // loop would; returns how many were delivered.
  template <typename DialogT>
  int DeliverPosted(DialogT& dialog) {
    int delivered = 0;
    while (!posted.empty()) {
      const unsigned message = posted.front();
      // The message is copied and removed before the dialog sees it, because its handler may post
      // another and so change the vector. New messages go to the end and are delivered in the same
      // call; a handler that posts one each time would keep this loop from ending.
      posted.erase(posted.begin());
      std::intptr_t result = 0;
      dialog.OnAppMessage(message, 0, 0, result);
      ++delivered;
    }
    return delivered;
  }

  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    // Recorded before onMessageBox runs, so the callback gets the finished entry and can already
    // see it in the list.
    messageBoxes.push_back({std::string(text), std::string(caption), flags});
    if (onMessageBox)
      onMessageBox(messageBoxes.back());  // what happens while the box is open
    if (!messageBoxAnswers.empty()) {
      // Prepared answers are used up one for each box, whatever kind of box it is, so a test must
      // queue them in the order in which the boxes appear.
      const int answer = messageBoxAnswers.front();
      messageBoxAnswers.erase(messageBoxAnswers.begin());
      return answer;
    }
    // The low four bits of the flags hold the kind of buttons; icon and other bits are masked off
    // before comparing. A Yes/No box is answered No, so a test must ask for Yes explicitly.
    return (flags & 0xF) == mb::kYesNo ? mb::kIdNo : mb::kIdOk;
  }

  void ShowWindow(ShowMode mode) override {
    shows.push_back(mode);
    // Only these modes change the minimized state; another mode is recorded in shows and leaves it
    // as it was.
    if (mode == ShowMode::kMinimize)
      minimized = true;
    if (mode == ShowMode::kRestore || mode == ShowMode::kNormal)
      minimized = false;
  }
  bool IsMinimized() const override { return minimized; }
  void BringToFront() override { ++broughtToFront; }
  void AppendSystemMenuItem(int commandId, std::string_view text) override {
    systemMenu.push_back({commandId, std::string(text)});
  }
  void Repaint() override { ++repaints; }
  void Close(int result) override {
    // The surface stays alive and can still be used after this, so the dialog's method can finish.
    // The host looks at closed afterwards, and a second call replaces the result.
    closed = true;
    closeResult = result;
  }

  std::string caption;
  std::map<int, Control> controls;
  std::map<int, MenuItem> menu;
  std::map<int, bool> ownerMenuChecks;  // what CheckOwnerMenuItem set in the owner's menu
  std::map<int, ListView> lists;
  std::map<int, std::vector<int>> columnWidths;  // of each list view, in pixels
  std::map<int, ListView> listBoxes;
  std::map<int, int> listClears;
  std::map<int, int> horizontalExtents;
  std::map<int, std::vector<MenuCommand>> popups;  // popups whose items were replaced
  int menuBarRedraws = 0;
  std::set<int> heldKeys;
  // Not owned. The dialog host sets it before OnInit, and it stays null when the owner's handle is
  // not known there.
  DialogSurface* owner = nullptr;
  std::map<int, unsigned> timers;
  std::set<int> listBoxesNotDrawn;  // held by HoldListBoxDrawing
  std::map<int, unsigned> hotKeys;  // id -> (modifiers << 16) | key
  std::set<unsigned> takenHotKeys;
  std::vector<unsigned> posted;  // messages queued by PostToSelf, not yet delivered
  std::vector<MessageBoxCall> messageBoxes;
  std::vector<int> messageBoxAnswers;  // answers given in order; then OK / No
  std::function<void(const MessageBoxCall&)> onMessageBox;
  std::function<void(int)> onListSetRows;
  std::vector<ShowMode> shows;
  std::vector<std::pair<int, std::string>> systemMenu;
  int focus = 0;
  bool minimized = false;
  int broughtToFront = 0;
  int repaints = 0;
  bool closed = false;
  int closeResult = 0;

 private:
  const Control& Find(int id) const {
    // One shared default serves every missing id, so a reference can be returned without adding to
    // controls. It is const, so no caller can change it for the others.
    static const Control kDefault;
    auto it = controls.find(id);
    return it == controls.end() ? kDefault : it->second;
  }
  const MenuItem& FindMenu(int id) const {
    static const MenuItem kDefault;
    auto it = menu.find(id);
    return it == menu.end() ? kDefault : it->second;
  }
  // Fixed for the surface's life. The dialog host compares it to find which open window a dialog
  // names as its owner, so handles of open windows must differ.
  WindowHandle handle_;
};

}  // namespace parlino::testing
