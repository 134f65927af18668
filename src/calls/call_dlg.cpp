/*
 * Lets the user pick one contact and hands back the name through chosenName_ and an OK result.
 * OnInit keeps the surface and opens the list view, which then handles sorting commands, header
 * clicks and timers. The surface pointer is set only from OnInit to OnDestroy, and the handlers
 * and the main window's calls do nothing while it is null.
 */
#include "calls/call_dlg.h"

#include "app/app_settings.h"
#include "app/font_set.h"
#include "calls/call_error_texts.h"
#include "contacts/view_options.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino {

namespace {
constexpr int kEnter = 1;   // IDOK: Enter where no button takes it; does nothing here
constexpr int kEscape = 2;  // IDCANCEL and the close button
}  // namespace

CCallDlg::CCallDlg(Platform& platform, AppSettings& settings, SkypeLink& link)
    : platform_(platform),
      settings_(settings),
      link_(link),
      view_(link, settings, IDC_DIALOG_LIST) {}

bool CCallDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  switch (mode_) {
    case kCallPartner:
      surface.SetCaption("通話先の選択");
      break;
    case kChatPartner:
      surface.SetCaption("チャット相手の選択");
      break;
    case kFileTransferRecipient:
      surface.SetCaption("ファイル転送相手の選択");
      break;
    default:
      break;  // the template's caption
  }
  surface.SetFont(IDC_DIALOG_LIST, font::kLarge);
  surface.SetFont(IDC_SELECT_BUTTON, font::kButton);
  // kEscape is also the control id of the button that cancels.
  surface.SetFont(kEscape, font::kButton);
  ShowViewOptionMarks(surface, settings_);
  view_.Open(surface);
  surface.SetFocus(IDC_DIALOG_LIST);
  return true;
}

void CCallDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case IDC_SELECT_BUTTON:
      Select();
      break;
    case kEscape:
    case ID_DIALOG_CLOSE:
      surface_->Close(kEscape);
      break;
    // Caught here so that Enter does not reach the list view through the default branch.
    case kEnter:
      break;
    default:
      view_.OnListCommand(*surface_, commandId);
      break;
  }
}

void CCallDlg::OnListEvent(int controlId, ListEvent event, int rowOrColumn) {
  if (surface_ == nullptr || controlId != IDC_DIALOG_LIST)
    return;
  if (event == ListEvent::kHeaderClicked)
    view_.OnHeaderClicked(*surface_, rowOrColumn);
}

void CCallDlg::OnTimer(int timerId) {
  if (surface_ != nullptr)
    view_.OnTimer(*surface_, timerId);
}

// The same box in all three modes.
void CCallDlg::Select() {
  std::string name = view_.SelectedName(*surface_);
  // A negative index means no row is selected: the box appears, the dialog stays open and
  // chosenName_ is untouched.
  if (surface_->ListSelection(IDC_DIALOG_LIST) < 0) {
    surface_->MessageBox(call_errors::kNoPartner, call_errors::kCaption, mb::kIconError);
    return;
  }
  // Set only on this path; after a cancel it still holds the name from an earlier showing, so the
  // result must be looked at first.
  chosenName_ = std::move(name);
  surface_->Close(mb::kIdOk);
}

void CCallDlg::EnableSkypeFunctions(bool connected) {
  if (surface_ == nullptr)
    return;
  // The cancel button is left alone, so the dialog can still be closed without a connection.
  surface_->Enable(IDC_DIALOG_LIST, connected);
  surface_->Enable(IDC_SELECT_BUTTON, connected);
}

void CCallDlg::Refill() {
  if (surface_ != nullptr)
    view_.RefillKeepingSelection(*surface_);
}

}  // namespace parlino
