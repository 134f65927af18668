/*
 * Shows the contacts and carries out the commands on the selected one: profile, deletion and the
 * announcement mark, besides opening the requests window. Menu items and the list's keys lead to
 * the same methods. view_ does the row work and turns the selected row into a Skype name, on which
 * the commands then act. surface_ is null while no window is open; the entry points that use it
 * test it first, and the command methods rely on that.
 */
#include "contacts/contact_list_dlg.h"

#include <string>

#include "app/app_settings.h"
#include "app/font_set.h"
#include "contacts/contact_names.h"
#include "contacts/marked_contacts.h"
#include "contacts/view_options.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"
#include "speech/announcer.h"

namespace parlino {

namespace {

constexpr int kEnter = 1;  // IDOK: Enter where no button takes it; does nothing here
constexpr int kKeyEnter = 0x0D;
constexpr int kKeyDelete = 0x2E;
constexpr int kKeyControl = 0x11;

constexpr const char* kErrorCaption = "エラー";
constexpr const char* kNoProfileUser =
    "プロフィールを取得するユーザを選択してください。(Error:PR001)";
constexpr const char* kNoDeleteUser = "削除するユーザを選択してください。(Error:DE001)";
constexpr const char* kDeleteCaption = "削除確認";
constexpr const char* kDeleteQuestion = "を削除してもよろしいですか？";

}  // namespace

// The contact as its row shows it, and its Skype name after it when that differs: the user hears
// the name they chose by, and the name Skype will remove.
std::string CContactListDlg::DeleteQuestion(const std::string& name) const {
  // A contact shown as "Hanako" with the Skype name "hana1" is asked about as "Hanako（hana1）";
  // when both are equal, the name stands alone.
  const std::string shown = ContactRowText(link_, name, settings_.ViewMode);
  const std::string who = shown == name ? name : shown + "（" + name + "）";
  return who + kDeleteQuestion;
}

CContactListDlg::CContactListDlg(Platform& platform, AppSettings& settings, SkypeLink& link,
                                 Announcer& announcer, MarkedContacts& marks)
    : platform_(platform),
      announcer_(announcer),
      settings_(settings),
      link_(link),
      marks_(marks),
      view_(link, settings, IDC_DIALOG_LIST, KeepSelection::kContact),
      profileViewer_(platform, link, announcer),
      requests_(platform, link, announcer) {
  // Without the marks, the view would put no sign before marked rows.
  view_.ShowMarks(&marks_);
}

bool CContactListDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  surface.SetFont(IDC_DIALOG_LIST, font::kLarge);
  surface.SetFont(mb::kIdCancel, font::kButton);
  ShowViewOptionMarks(surface, settings_);
  // Open builds the columns and rows and selects the first row if none is selected, so the focus
  // set next lands on a list with a chosen contact.
  view_.Open(surface);
  surface.SetFocus(IDC_DIALOG_LIST);
  return true;
}

void CContactListDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case ID_CONTACT_VIEW_PROFILE:
      ViewProfile();
      break;
    case ID_CONTACT_DELETE:
      DeleteContact();
      break;
    case ID_CONTACT_MARK:
      ToggleMark();
      break;
    case ID_CONTACT_REQUESTS:
      ShowRequests();
      break;
    case mb::kIdCancel:
    case ID_DIALOG_CLOSE:
      surface_->Close(mb::kIdCancel);
      break;
    // Enter on the list is handled in OnKeyDown; here it is caught so that it does not go to the
    // view.
    case kEnter:
      break;
    default:
      // The view takes the display options and the sort commands; an id it does not know has no
      // effect.
      view_.OnListCommand(*surface_, commandId);
      break;
  }
}

void CContactListDlg::OnListEvent(int controlId, ListEvent event, int rowOrColumn) {
  if (surface_ == nullptr || controlId != IDC_DIALOG_LIST)
    return;
  if (event == ListEvent::kHeaderClicked)
    view_.OnHeaderClicked(*surface_, rowOrColumn);
}

void CContactListDlg::OnTimer(int timerId) {
  if (surface_ != nullptr)
    view_.OnTimer(*surface_, timerId);
}

// Enter, Delete and Ctrl+M on the list are the list's own commands, and consumed.
bool CContactListDlg::OnKeyDown(int virtualKey) {
  // With the focus elsewhere, these keys keep their usual meaning.
  if (surface_ == nullptr || surface_->FocusedControl() != IDC_DIALOG_LIST)
    return false;
  if (virtualKey == kKeyEnter) {
    ViewProfile();
    return true;
  }
  if (virtualKey == kKeyDelete) {
    DeleteContact();
    return true;
  }
  // Virtual key codes of letters equal the capital letters, so this matches with or without Shift.
  if (virtualKey == 'M' && surface_->IsKeyHeld(kKeyControl)) {
    ToggleMark();
    return true;
  }
  return false;
}

void CContactListDlg::ViewProfile() {
  // A missing selection is reported to the user, whereas a selected row for which the view has no
  // name ends the command silently below.
  if (surface_->ListSelection(IDC_DIALOG_LIST) < 0) {
    surface_->MessageBox(kNoProfileUser, kErrorCaption, mb::kIconError);
    return;
  }
  std::string name = view_.SelectedName(*surface_);
  if (name.empty())
    return;
  // The same viewer object serves each opening, so the name must be set before it is run.
  profileViewer_.SetUserName(std::move(name));
  platform_.dialogs.RunModal(profileViewer_, surface_->Handle());
  // The list window may have been destroyed while the modal window was open.
  if (surface_ != nullptr)
    surface_->Repaint();
}

void CContactListDlg::ShowRequests() {
  platform_.dialogs.RunModal(requests_, surface_->Handle());
  if (surface_ != nullptr)
    surface_->Repaint();
}

void CContactListDlg::ContactRequestsChanged() {
  // The requests window is refilled only while it exists; the state of this list does not matter.
  if (platform_.dialogs.WindowExists(requests_))
    requests_.Refill();
}

// The list stays as it is: the contact leaves it when Skype reports the removal.
void CContactListDlg::DeleteContact() {
  if (surface_->ListSelection(IDC_DIALOG_LIST) < 0) {
    surface_->MessageBox(kNoDeleteUser, kErrorCaption, mb::kIconError);
    return;
  }
  // Taken before the question: the list may be refilled while it is asked.
  const std::string name = view_.SelectedName(*surface_);
  if (name.empty())
    return;
  const int answer =
      surface_->MessageBox(DeleteQuestion(name), kDeleteCaption, mb::kYesNo | mb::kIconQuestion);
  // Only link_ and the copied name are used after the question, so this works even if the window
  // has gone meanwhile.
  if (answer == mb::kIdYes)
    link_.RemoveContact(name);
}

void CContactListDlg::Say(const std::string& text) {
  announcer_.Announce({AnnouncementKind::KeyReadout, text, ""});
}

// The mark holds for this run even when the file cannot be written; the user is told.
void CContactListDlg::ToggleMark() {
  // No selection gives an empty name, which is answered by speech and not by an error box.
  const std::string name = view_.SelectedName(*surface_);
  if (name.empty()) {
    Say(kNoMarkUser);
    return;
  }
  if (!marks_.Toggle(name)) {
    Say(kCannotMark);
    return;
  }
  // Read back after the toggle, since it decides which of the two texts is spoken.
  const bool marked = marks_.IsMarked(name);
  // The announcer is given the whole new set of names, and the refill after it makes the sign
  // appear or disappear in the row.
  announcer_.SetMarkedContacts(marks_.Names());
  view_.RefillKeepingSelection(*surface_);
  // Built from the plain row text, so the mark sign is not part of what is spoken.
  Say(ContactRowText(link_, name, settings_.ViewMode) + (marked ? kMarkedAfter : kUnmarkedAfter));
  // Saving comes last, so a failure changes neither the mark nor what was announced.
  if (!marks_.Save(platform_.system, MarkedContacts::FilePath(platform_.system)))
    surface_->MessageBox(kMarkSaveFailedText, kMarkSaveFailedCaption, mb::kIconError);
}

// Marking and the requests window are not switched here. The list is disabled as a whole.
void CContactListDlg::EnableSkypeFunctions(bool connected) {
  if (surface_ == nullptr)
    return;
  surface_->EnableMenuItem(ID_CONTACT_VIEW_PROFILE, connected);
  surface_->EnableMenuItem(ID_CONTACT_DELETE, connected);
  surface_->Enable(IDC_DIALOG_LIST, connected);
}

// Unlike Refill, this can reset every presence to unknown and ask Skype again, when the statuses
// are not yet known.
void CContactListDlg::ReloadContacts() {
  if (surface_ != nullptr)
    view_.Reload(*surface_);
}

void CContactListDlg::Refill() {
  if (surface_ != nullptr)
    view_.RefillKeepingSelection(*surface_);
}

}  // namespace parlino
