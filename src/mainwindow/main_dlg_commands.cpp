#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"

namespace parlino {

using namespace main_window;

namespace {
constexpr int kEnter = 1;   // IDOK
constexpr int kEscape = 2;  // IDCANCEL
}  // namespace

void CMainDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  const HandlerScope scope(*this);
  if (surface_ == nullptr || shutDown_)
    return;  // after Shutdown the dialogs and the link are gone
  switch (commandId) {
    case kEnter:
      break;  // Enter never closes the main window
    case kEscape:
      surface_->ShowWindow(ShowMode::kMinimize);
      break;
    case ID_FILE_EXIT:
      // The same request as the title bar's close button.
      OnSysCommand(kScClose);
      break;
    case ID_HELP_MANUAL:
      OpenManual();
      break;
    case ID_CHAT_CHOOSE_PARTNER:
      ChooseChatPartner();
      break;
    case ID_CHAT_OPEN:
      OpenChatWindow("");
      break;
    case ID_HISTORY_OUTGOING:
    case ID_HISTORY_INCOMING:
      OpenCallHistory(commandId == ID_HISTORY_OUTGOING);
      break;
    case ID_CALL_INCOMING_LIST:
      PresentIncomingCall();
      break;
    default:
      if (!OnCallControlCommand(commandId))
        OnMenuCommand(commandId);
      break;
  }
}

bool CMainDlg::OnSysCommand(unsigned command) {
  const HandlerScope scope(*this);
  if (surface_ == nullptr)
    return false;
  const unsigned id = command & kSysCommandMask;
  if (id == kScClose) {
    if (ready == 0)
      return false;
    ConfirmExit();
    return true;  // consumed either way: only Shutdown closes the window
  }
  if (id == IDM_ABOUTBOX) {
    ShowAbout();
    return true;
  }
  return false;
}

}  // namespace parlino
