#include "conference/conference_status_dlg.h"

namespace parlino {

CConferenceStatusDlg::CConferenceStatusDlg(Platform& platform, SkypeLink& link,
                                           AppSettings& settings, CallTable& callTable,
                                           GroupTable& groupTable)
    : platform_(platform),
      link_(link),
      settings_(settings),
      callTable_(callTable),
      groupTable_(groupTable) {}

// Not built yet: the window and every entry point below do nothing so far.
bool CConferenceStatusDlg::OnInit(DialogSurface& /*surface*/) {
  return true;
}

void CConferenceStatusDlg::OnCommand(int /*commandId*/, bool /*fromMenu*/) {}

void CConferenceStatusDlg::SetMemberCount(int /*memberCount*/) {}

void CConferenceStatusDlg::RefreshConferenceStatus() {}

void CConferenceStatusDlg::CloseAfterConference() {}

}  // namespace parlino
