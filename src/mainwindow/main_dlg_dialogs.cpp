#include "mainwindow/main_dlg.h"

namespace parlino {

// The debug window and the ten secondary dialogs are owned by the main window for the whole
// run, each constructed once here, without a window, in this order: add contact, contact list,
// own profile, partner picker, call history, conference participants, call status list,
// incoming calls, conference status, chat. None of them exists yet.
void CMainDlg::CreateSecondaryDialogs() {}

// Destroyed in the order of construction, then the debug window (its window first).
void CMainDlg::DestroySecondaryDialogs() {}

}  // namespace parlino
