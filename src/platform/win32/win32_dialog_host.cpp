#include "platform/win32/win32_dialog_host.h"

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win32/caption_extent_query.h"
#include "platform/win32/disabled_button.h"
#include "platform/win32/system_paths.h"
#include "resource.h"

namespace parlino::win32 {
namespace {

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

Win32DialogSurface* SurfaceOfWindow(HWND hwnd) {
  if (hwnd == nullptr)
    return nullptr;
  if (::GetWindowLongPtrW(hwnd, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&DialogProc))
    return nullptr;
  return reinterpret_cast<Win32DialogSurface*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
}

constexpr const wchar_t* kRichEditClass = L"" RICHEDIT_FIELD_CLASS;

bool HasClass(HWND window, const wchar_t* className) {
  wchar_t name[64] = {};
  return window != nullptr && ::GetClassNameW(window, name, 64) > 0 &&
         ::lstrcmpiW(name, className) == 0;
}

// List views in report view with full-row selection, whatever their template says.
void PrepareListViews(HWND dialog) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!HasClass(child, WC_LISTVIEWW))
      continue;
    LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
    if ((style & LVS_TYPEMASK) != LVS_REPORT)
      ::SetWindowLongPtrW(child, GWL_STYLE, (style & ~LVS_TYPEMASK) | LVS_REPORT);
    ::SendMessageW(child, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  }
}

void SetProgramIcon(HWND dialog, HINSTANCE instance) {
  // Shared icons belong to the system: nothing to free.
  auto load = [&](int metricX, int metricY) {
    return ::LoadImageW(instance, MAKEINTRESOURCEW(IDI_PARLINO), IMAGE_ICON,
                        ::GetSystemMetrics(metricX), ::GetSystemMetrics(metricY), LR_SHARED);
  };
  if (HANDLE big = load(SM_CXICON, SM_CYICON))
    ::SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (HANDLE small = load(SM_CXSMICON, SM_CYSMICON))
    ::SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

INT_PTR Answer(HWND hwnd, LONG_PTR result) {
  // Reading is local; writing a window's extra bytes is a round trip to Wine's server, so the
  // value is written only when it changes.
  if (::GetWindowLongPtrW(hwnd, DWLP_MSGRESULT) != result)
    ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

// Untrusted: exactly cbData bytes, nothing when there is no data. The sender's thread waits in
// SendMessage until it is answered, and handling may open a message box: copy the bytes, answer,
// then handle. Texts the sender sends meanwhile arrive in order.
LRESULT HandleCopyData(Dialog& dialog, WPARAM wParam, LPARAM lParam) {
  const auto sender = static_cast<WindowHandle>(wParam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  std::string bytes;
  if (data != nullptr && data->lpData != nullptr && data->cbData != 0)
    bytes.assign(static_cast<const char*>(data->lpData), data->cbData);
  const bool accepted = dialog.AcceptsCopyDataFrom(sender);
  if (::InSendMessage())
    ::ReplyMessage(accepted ? TRUE : FALSE);
  if (accepted)
    dialog.OnCopyData(sender, bytes);
  return accepted ? TRUE : FALSE;
}

// The dialog class's own window procedure, the same for every dialog window.
std::atomic<WNDPROC> dialogClassProc{nullptr};

// Skype's texts arrive by the thousand, and the system's dialog procedure writes the message
// result on every message it passes on, a round trip to Wine's server: WM_COPYDATA is taken in
// front of it and answered as a window procedure answers.
LRESULT CALLBACK CopyDataFirstProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    if (Win32DialogSurface* surface = SurfaceOfWindow(hwnd)) {
      try {
        return HandleCopyData(surface->Owner(), wParam, lParam);
      } catch (...) {
        return FALSE;  // nothing may unwind through the system's frames
      }
    }
  }
  return ::CallWindowProcW(dialogClassProc.load(), hwnd, message, wParam, lParam);
}

// A group box paints only its frame and caption. Over a window's background picture, which is
// clipped by the controls above it, its inside would stay unpainted (black under Wine): made
// transparent, the picture shows through it.
void PrepareGroupBoxes(HWND dialog) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!HasClass(child, WC_BUTTONW) ||
        (::GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX)
      continue;
    ::SetWindowLongPtrW(child, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(child, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  }
}

void PutCopyDataFirst(HWND hwnd) {
  const auto classProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  WNDPROC expected = nullptr;
  if (classProc == nullptr ||
      (!dialogClassProc.compare_exchange_strong(expected, classProc) && expected != classProc))
    return;  // a window of another class: its messages stay with the dialog procedure
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CopyDataFirstProc));
}

INT_PTR OnInitDialog(HWND hwnd, Win32DialogSurface& surface) {
  surface.Attach(hwnd);
  ::SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&surface));
  PutCopyDataFirst(hwnd);
  PrepareListViews(hwnd);
  PrepareGroupBoxes(hwnd);
  SetProgramIcon(hwnd, surface.Host().Instance());
  surface.BeginInit();
  bool accepted = surface.Owner().OnInit(surface);
  surface.EndInit(accepted);
  // TRUE lets the dialog manager focus the first control, unless the dialog chose one.
  return surface.FocusSetDuringInit() ? FALSE : TRUE;
}

INT_PTR OnCommandMessage(Dialog& dialog, WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  int code = HIWORD(wParam);
  auto control = reinterpret_cast<HWND>(lParam);
  if (control == nullptr) {
    // A menu command (code 0) or an accelerator (code 1); Enter and Escape arrive as IDOK and
    // IDCANCEL without a button when the dialog has none with those ids.
    dialog.OnCommand(id, id != IDOK && id != IDCANCEL);
    return TRUE;
  }
  if (HasClass(control, WC_LISTBOXW)) {
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SETFOCUS) {
      int row = static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0));
      ListEvent event = code == LBN_SELCHANGE ? ListEvent::kSelectionChanged
                        : code == LBN_DBLCLK  ? ListEvent::kDoubleClicked
                                              : ListEvent::kFocused;
      dialog.OnListEvent(id, event, row < 0 ? -1 : row);
      return TRUE;
    }
    return FALSE;
  }
  if (code == BN_CLICKED) {
    dialog.OnCommand(id, false);
    return TRUE;
  }
  return FALSE;
}

void OnNotify(Dialog& dialog, const NMHDR& header) {
  if (!HasClass(header.hwndFrom, WC_LISTVIEWW))
    return;
  int id = static_cast<int>(header.idFrom);
  switch (header.code) {
    case LVN_ITEMCHANGED: {
      // Only an item becoming selected is a selection change; the deselection of the item
      // before it is part of the same change.
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if ((change.uChanged & LVIF_STATE) != 0 && (change.uNewState & LVIS_SELECTED) != 0 &&
          (change.uOldState & LVIS_SELECTED) == 0)
        dialog.OnListEvent(id, ListEvent::kSelectionChanged, change.iItem);
      break;
    }
    case LVN_COLUMNCLICK:
      dialog.OnListEvent(id, ListEvent::kHeaderClicked,
                         reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
      break;
    case NM_DBLCLK:
      dialog.OnListEvent(id, ListEvent::kDoubleClicked,
                         reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      break;
    case LVN_ITEMACTIVATE:
      dialog.OnListEvent(id, ListEvent::kActivated,
                         reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      break;
    default:
      break;
  }
}

INT_PTR HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG)
    return OnInitDialog(hwnd, *reinterpret_cast<Win32DialogSurface*>(lParam));
  Win32DialogSurface* surface = SurfaceOfWindow(hwnd);
  if (surface == nullptr)
    return FALSE;  // before WM_INITDIALOG or after the end
  Dialog& dialog = surface->Owner();

  switch (message) {
    case Win32DialogSurface::kRunOnWindowThread:
      (*reinterpret_cast<std::function<void()>*>(lParam))();
      return Answer(hwnd, 0);
    case WM_COMMAND:
      return OnCommandMessage(dialog, wParam, lParam);
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      // Emptying a list then tells nothing per row: long lists are refilled often.
      if (header.code == LVN_DELETEALLITEMS)
        return Answer(hwnd, TRUE);
      if (LRESULT drawn = 0; DrawDisabledButtonCaption(header, drawn))
        return Answer(hwnd, drawn);
      OnNotify(dialog, header);
      return FALSE;
    }
    case WM_TIMER:
      dialog.OnTimer(static_cast<int>(wParam));
      return TRUE;
    case WM_HOTKEY:
      dialog.OnHotKey(static_cast<int>(wParam));
      return TRUE;
    case WM_SYSCOMMAND: {
      // The system's own commands keep four bits for internal use; the program's items of
      // the system menu (below 0xF000) arrive as they are.
      auto command = static_cast<unsigned>(wParam >= 0xF000 ? (wParam & 0xFFF0) : wParam);
      if (dialog.OnSysCommand(command))
        return Answer(hwnd, 0);
      return FALSE;
    }
    case WM_SIZE:
      dialog.OnSize(wParam == SIZE_MINIMIZED);
      return FALSE;
    case kCaptionExtentQuery:
      if (surface->Host().AnswersCaptionExtents())
        return Answer(
            hwnd, MeasureCaption(hwnd, reinterpret_cast<HWND>(wParam), static_cast<int>(lParam)));
      break;
    case WM_COPYDATA:  // only when the window procedure below could not be put in front
      return Answer(hwnd, HandleCopyData(dialog, wParam, lParam));
    case WM_CTLCOLORSTATIC:
      if (!dialog.WhiteStaticBackground())
        return FALSE;
      ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(32, 32, 32));
      ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<INT_PTR>(::GetStockObject(WHITE_BRUSH));
    case WM_DESTROY:
      surface->ReleaseTemplatePictures();
      dialog.OnDestroy();
      return FALSE;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
      surface->Detach();
      surface->Host().Forget(*surface);
      return FALSE;
    default:
      break;
  }
  if (message >= WM_APP) {  // application messages and registered messages (0xC000 and up)
    std::intptr_t result = 0;
    if (dialog.OnAppMessage(message, static_cast<std::uintptr_t>(wParam),
                            static_cast<std::intptr_t>(lParam), result))
      return Answer(hwnd, static_cast<LONG_PTR>(result));
  }
  return FALSE;
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Nothing may unwind through the system's frames.
  try {
    return HandleMessage(hwnd, message, wParam, lParam);
  } catch (...) {
    return FALSE;
  }
}

// How many RunModal loops this thread is inside.
thread_local int modalDepth = 0;

class ModalDepth {
 public:
  ModalDepth() { ++modalDepth; }
  ~ModalDepth() { --modalDepth; }
  ModalDepth(const ModalDepth&) = delete;
  ModalDepth& operator=(const ModalDepth&) = delete;
};

}  // namespace

Win32DialogHost::Win32DialogHost(HINSTANCE instance)
    : instance_(instance),
      thread_(::GetCurrentThreadId()),
      answersCaptionExtents_(EnvironmentVariable(L"PARLINO_TEST_HOOKS") == "1") {}

Win32DialogHost::~Win32DialogHost() = default;

std::shared_ptr<Win32DialogSurface> Win32DialogHost::Open(Dialog& dialog, bool modal) {
  auto surface = std::make_shared<Win32DialogSurface>(*this, dialog, fonts_, instance_, modal);
  std::lock_guard lock(mutex_);
  auto& slot = open_[&dialog];
  if (slot)
    closed_.push_back(slot);  // an earlier window of the same object
  slot = surface;
  return surface;
}

HWND Win32DialogHost::Create(Win32DialogSurface& surface, HWND owner) {
  return ::CreateDialogParamW(instance_, MAKEINTRESOURCEW(surface.Owner().TemplateId()), owner,
                              DialogProc, reinterpret_cast<LPARAM>(&surface));
}

void Win32DialogHost::Forget(Win32DialogSurface& surface) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(&surface.Owner());
  if (it != open_.end() && it->second.get() == &surface) {
    closed_.push_back(it->second);
    open_.erase(it);
  }
}

void Win32DialogHost::ReleaseClosed() {
  std::vector<std::shared_ptr<Win32DialogSurface>> released;
  {
    std::lock_guard lock(mutex_);
    released.swap(closed_);
  }
}

int Win32DialogHost::RunModal(Dialog& dialog, WindowHandle owner) {
  // One window per dialog object: a second showing would take the object from the window that
  // runs it. A command can ask for it again while it runs (a message posted to the window
  // disabled under it, or a screen reader's default action on one of that window's buttons);
  // the open window is brought forward instead, and the request ends as if cancelled.
  if (WindowExists(dialog)) {
    if (DialogSurface* open = SurfaceOf(dialog))
      ::SetForegroundWindow(reinterpret_cast<HWND>(open->Handle()));
    return -1;
  }
  const ModalDepth depth;
  const bool outermost = modalDepth == 1 && ::GetCurrentThreadId() == thread_;
  std::shared_ptr<Win32DialogSurface> surface = Open(dialog, true);
  auto ownerWindow = reinterpret_cast<HWND>(owner);
  HWND hwnd = Create(*surface, ownerWindow);
  if (hwnd == nullptr) {
    Forget(*surface);
    return -1;
  }
  if (!surface->InitAccepted() || surface->CloseRequested()) {
    int result = surface->CloseRequested() ? surface->Result() : -1;
    ::DestroyWindow(hwnd);
    return result;
  }

  // The owner is disabled while the dialog runs, as for any modal dialog. An owner on another
  // thread (the incoming calls dialog runs on a thread of its own) stays usable.
  bool disableOwner = ownerWindow != nullptr &&
                      ::GetWindowThreadProcessId(ownerWindow, nullptr) == ::GetCurrentThreadId() &&
                      ::IsWindowEnabled(ownerWindow);
  if (disableOwner)
    ::EnableWindow(ownerWindow, FALSE);
  ::ShowWindow(hwnd, SW_SHOW);

  int result = -1;
  MSG message{};
  while (!surface->CloseRequested() && ::IsWindow(hwnd)) {
    if (outermost)
      ReleaseClosed();
    BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(message.wParam));  // for the loops further out
      break;
    }
    if (got < 0)
      break;
    if (PreTranslate(message))
      continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  if (surface->CloseRequested())
    result = surface->Result();

  // Re-enable the owner before the dialog goes, so that the activation returns to it.
  if (disableOwner)
    ::EnableWindow(ownerWindow, TRUE);
  if (::IsWindow(hwnd)) {
    ::ShowWindow(hwnd, SW_HIDE);
    ::DestroyWindow(hwnd);
  }
  return result;
}

bool Win32DialogHost::PreTranslate(MSG& message) {
  // The innermost of this program's dialogs that contains the message's window.
  Win32DialogSurface* surface = nullptr;
  HWND dialog = message.hwnd;
  for (; dialog != nullptr; dialog = ::GetAncestor(dialog, GA_PARENT)) {
    surface = SurfaceOfWindow(dialog);
    if (surface != nullptr)
      break;
  }
  if (surface == nullptr)
    return false;
  if (message.message == WM_KEYDOWN && surface->Owner().OnKeyDown(static_cast<int>(message.wParam)))
    return true;
  if (message.message == WM_KEYUP && surface->Owner().OnKeyUp(static_cast<int>(message.wParam)))
    return true;
  if (message.message == WM_CHAR && surface->Owner().OnChar(static_cast<int>(message.wParam)))
    return true;
  if (message.message == WM_SYSKEYDOWN &&
      surface->Owner().OnSysKeyDown(static_cast<int>(message.wParam)))
    return true;
  // The handler may have closed the dialog.
  if (!::IsWindow(dialog))
    return true;
  // Tab in a rich edit moves on, as in every other field. The rich edit asks for Tab itself
  // (Wine's does), and the dialog manager would then type it: a field left with its text
  // selected, "設定なし" say, would hold a tab character instead.
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
      (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && HasClass(message.hwnd, kRichEditClass)) {
    ::SendMessageW(dialog, WM_NEXTDLGCTL, (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? 1 : 0, 0);
    return true;
  }
  if (message.message != WM_SYSCHAR)
    return ::IsDialogMessageW(dialog, &message) != FALSE;
  // An access key that moves the focus is told to the dialog like a released Tab, so that the
  // field it reaches is read out.
  HWND before = ::GetFocus();
  const bool handled = ::IsDialogMessageW(dialog, &message) != FALSE;
  HWND after = ::GetFocus();
  // The key may have pressed a button whose handler closed the window: ask for it again.
  Win32DialogSurface* still = ::IsWindow(dialog) ? SurfaceOfWindow(dialog) : nullptr;
  if (still != nullptr && after != before && after != nullptr && ::IsChild(dialog, after))
    still->Owner().OnKeyUp(kAccessKeyMovedFocus);
  return handled;
}

bool Win32DialogHost::CreateModeless(Dialog& dialog, WindowHandle owner, bool visible) {
  std::shared_ptr<Win32DialogSurface> surface = Open(dialog, false);
  HWND hwnd = Create(*surface, reinterpret_cast<HWND>(owner));
  if (hwnd == nullptr) {
    Forget(*surface);
    return false;
  }
  if (!surface->InitAccepted() || surface->CloseRequested()) {
    ::DestroyWindow(hwnd);
    return false;
  }
  ::ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
  return true;
}

bool Win32DialogHost::WindowExists(const Dialog& dialog) const {
  std::lock_guard lock(mutex_);
  auto it = open_.find(&dialog);
  if (it == open_.end())
    return false;
  HWND hwnd = it->second->Hwnd();
  return hwnd != nullptr && ::IsWindow(hwnd);
}

DialogSurface* Win32DialogHost::SurfaceOf(const Dialog& dialog) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(&dialog);
  return it == open_.end() ? nullptr : it->second.get();
}

}  // namespace parlino::win32
