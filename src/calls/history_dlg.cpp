#include "calls/history_dlg.h"

namespace parlino {

CHistoryDlg::CHistoryDlg(Platform& platform, SkypeLink& link, AppSettings& settings)
    : platform_(platform), link_(link), settings_(settings) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CHistoryDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CHistoryDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CHistoryDlg::EnableSkypeFunctions(bool /*connected*/) {}

}  // namespace parlino
