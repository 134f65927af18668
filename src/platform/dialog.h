#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dialog_surface.h"
#include "platform/window_handle.h"

namespace parlino {

// List view and list box notifications that the dialog host forwards.
// kFocused: a list box got the keyboard focus (row: its selection or -1).
enum class ListEvent { kSelectionChanged, kHeaderClicked, kDoubleClicked, kActivated, kFocused };

// Passed to Dialog::OnKeyUp after an access key moved the focus; no virtual key has this value.
inline constexpr int kAccessKeyMovedFocus = 0x10000;

// The logic of one dialog, written against DialogSurface. The host creates the window from the
// dialog's template, calls OnInit once the controls exist, forwards what happens to it, and
// calls OnDestroy before the window goes away. The surface stays valid between those two calls.
class Dialog {
 public:
  virtual ~Dialog() = default;

  virtual int TemplateId() const = 0;

  // Returns false to refuse the dialog (it must have called Close first).
  virtual bool OnInit(DialogSurface& surface) = 0;
  virtual void OnDestroy() {}

  // Buttons and menu commands (WM_COMMAND), with fromMenu telling which.
  virtual void OnCommand(int commandId, bool fromMenu) = 0;
  // Enter (IDOK) and Escape (IDCANCEL) arrive as OnCommand(1 / 2, false) like any button.

  virtual void OnListEvent(int /*controlId*/, ListEvent /*event*/, int /*rowOrColumn*/) {}
  virtual void OnTimer(int /*timerId*/) {}
  // A hot key this window registered (DialogSurface::RegisterHotKey) was pressed, in any program.
  virtual void OnHotKey(int /*id*/) {}

  // Keys, before the dialog's own key handling. Return true to consume the key.
  virtual bool OnKeyDown(int /*virtualKey*/) { return false; }
  // Also called with kAccessKeyMovedFocus once an access key (Alt+letter) has moved the focus to
  // another control, as Tab's release is after Tab moved it.
  virtual bool OnKeyUp(int /*virtualKey*/) { return false; }
  // A character typed (WM_CHAR, after the keyboard layout made it), before the focused control
  // sees it. Return true to consume it.
  virtual bool OnChar(int /*character*/) { return false; }
  // A key pressed with Alt (WM_SYSKEYDOWN), before the system's own handling of it.
  virtual bool OnSysKeyDown(int /*virtualKey*/) { return false; }

  // WM_SYSCOMMAND, before the default handling. Return true to consume it.
  virtual bool OnSysCommand(unsigned /*command*/) { return false; }

  // WM_COPYDATA: whether texts from sender are taken. The host answers the sender with this
  // before it calls OnCopyData, so that the sender never waits while a text is handled.
  virtual bool AcceptsCopyDataFrom(WindowHandle /*sender*/) const { return false; }
  // A copy of exactly cbData bytes of lpData (untrusted), from a sender that is accepted.
  // Returns whether the text was taken.
  virtual bool OnCopyData(WindowHandle /*sender*/, std::string_view /*bytes*/) { return false; }

  // WM_SIZE after the default handling; minimized is true for SIZE_MINIMIZED.
  virtual void OnSize(bool /*minimized*/) {}

  // A registered or application message (0x8000 and above) sent to this dialog's window.
  // Return true when handled; result is the window procedure's result.
  virtual bool OnAppMessage(unsigned /*message*/, std::uintptr_t /*wParam*/,
                            std::intptr_t /*lParam*/, std::intptr_t& /*result*/) {
    return false;
  }

  // Whether the window's static texts are drawn in dark grey, RGB(32,32,32), on white.
  virtual bool WhiteStaticBackground() const { return false; }
};

}  // namespace parlino
