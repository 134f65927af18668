#include "diagnostics/debug_dlg.h"

namespace parlino {

CDebugDlg::CDebugDlg(Platform& platform, SkypeLink& link) : platform_(platform), link_(link) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CDebugDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CDebugDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CDebugDlg::LogSentText(std::string_view /*text*/) {}

void CDebugDlg::LogReceivedText(std::string_view /*text*/) {}

}  // namespace parlino
