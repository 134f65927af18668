#include "conference/conference_dlg.h"

namespace parlino {

CConferenceDlg::CConferenceDlg(Platform& platform, AppSettings& settings, SkypeLink& link,
                               CallTable& callTable)
    : platform_(platform), settings_(settings), link_(link), callTable_(callTable) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CConferenceDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CConferenceDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CConferenceDlg::EnableSkypeFunctions(bool /*connected*/) {}

void CConferenceDlg::Refill() {}

}  // namespace parlino
