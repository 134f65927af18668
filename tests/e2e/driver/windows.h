#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace parlino::e2e {

// Finding, reading and driving the windows of another process. Texts are UTF-8. Every read is a
// SendMessageTimeout, so a hung target fails the read instead of hanging the test; every action
// is posted, so an action that opens a modal window does not block the test.

struct WindowQuery {
  DWORD processId = 0;        // 0: any process
  std::string className;      // "" : any class
  std::string captionPrefix;  // "" : any caption
  bool visibleOnly = false;
};

// Top-level windows matching the query, in Z order.
std::vector<HWND> FindTopLevelWindows(const WindowQuery& query);
HWND FindTopLevelWindow(const WindowQuery& query);  // the first, or nullptr

std::string WindowText(HWND window);  // WM_GETTEXT (wide)
std::string ClassName(HWND window);
HWND Control(HWND dialog, int controlId);  // a child by its id, or nullptr
std::string ControlText(HWND dialog, int controlId);
bool IsControlEnabled(HWND dialog, int controlId);
std::vector<HWND> ChildWindows(HWND parent);  // every descendant

// Actions (posted).
void PressButton(HWND dialog, int controlId);      // WM_COMMAND BN_CLICKED from the control
void SendMenuCommand(HWND window, int commandId);  // WM_COMMAND from a menu
void SendSysCommand(HWND window, WPARAM command);  // WM_SYSCOMMAND, e.g. SC_CLOSE
void CloseWindowByMessage(HWND window);            // WM_CLOSE

// The control that has the keyboard focus in the thread that owns window, or nullptr.
HWND FocusedControl(HWND window);
// WM_KEYDOWN then WM_KEYUP for a virtual key, posted to target (often FocusedControl(window)).
void PressKey(HWND target, UINT virtualKey);
// Alt+letter as the dialog manager and the menu bar see it: WM_SYSCHAR, posted to target.
void PressAltKey(HWND target, char letter);
// The keys pressed in order and released in reverse, as keyboard input of the system (to the
// window in front); the number of input events the system took.
UINT PressKeysTogether(std::initializer_list<WORD> keys);

// Message boxes: dialogs (class "#32770") of a process showing a static text and buttons.
struct MessageBoxInfo {
  HWND window = nullptr;
  std::string caption;
  std::string text;  // the longest static text in it
};
std::vector<MessageBoxInfo> FindMessageBoxes(DWORD processId);
std::optional<MessageBoxInfo> FindMessageBox(DWORD processId, const std::string& caption);
// Presses the button with the id (IDOK, IDYES, IDNO, ...) of a message box.
void PressMessageBoxButton(HWND box, int buttonId);

// The rows of a list box in another process (LB_GETTEXT is marshalled by the system).
std::vector<std::string> ListBoxRows(HWND listBox);
// Sets a control's text (WM_SETTEXT, sent and marshalled); false when it did not take it.
bool SetControlText(HWND control, const std::string& text);

// The rows of a list view in another process, each a list of its column texts (read through
// memory allocated in the target, as list view messages carry pointers).
std::vector<std::vector<std::string>> ListViewRows(HWND listView);
// Selects and focuses one row of a list view in another process, as a click on it would.
bool SelectListViewRow(HWND listView, int row);
// No row selected, as Ctrl+Space leaves a list.
bool ClearListViewSelection(HWND listView);
// The first row of a list view in another process whose first column reads text exactly
// (LVM_FINDITEM), or -1; quick on long lists, which ListViewRows reads cell by cell.
int FindListViewRow(HWND listView, const std::string& text);
// The selected row of a list view, or -1.
int ListViewSelection(HWND listView);

}  // namespace parlino::e2e
