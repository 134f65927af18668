#include "conference/conference_dlg.h"

#include <algorithm>

#include "app/app_settings.h"
#include "app/font_set.h"
#include "calls/call_error_texts.h"
#include "conference/conference_texts.h"
#include "contacts/contact_names.h"
#include "contacts/list_selection.h"
#include "contacts/view_options.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino {

namespace {
constexpr int kEnter = 1;   // IDOK: Enter where no button takes it; does nothing here
constexpr int kEscape = 2;  // IDCANCEL and the close button
constexpr int kVkReturn = 0x0D;
constexpr int kContactNameWidth = 215;
constexpr int kContactStatusWidth = 135;
constexpr int kInviteeNameWidth = 220;

// In a call, or a call under way with that contact: connecting, ringing or held by either side.
bool InCall(const CallTable& table, const std::string& name) {
  const auto entry = table.find(name);
  if (entry == table.end())
    return false;
  const int state = entry->second.state;
  return state >= call_state::kInProgress && state <= call_state::kHeldByPartner;
}
}  // namespace

CConferenceDlg::CConferenceDlg(Platform& platform, AppSettings& settings, SkypeLink& link,
                               const CallTable& callTable)
    : platform_(platform),
      settings_(settings),
      link_(link),
      callTable_(callTable),
      view_(link, settings, IDC_CONFERENCE_CONTACTS, candidates_, KeepSelection::kContact) {}

bool CConferenceDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  connected_ = true;
  surface.SetFont(IDC_CONFERENCE_CONTACTS_LABEL, font::kLabel);
  surface.SetFont(IDC_CONFERENCE_INVITEES_LABEL, font::kLabel);
  surface.SetFont(IDC_CONFERENCE_CONTACTS, font::kLarge);
  surface.SetFont(IDC_CONFERENCE_INVITEES, font::kLarge);
  for (int button : {IDC_CONFERENCE_ADD, IDC_CONFERENCE_REMOVE, IDC_CONFERENCE_CONFIRM, kEscape})
    surface.SetFont(button, font::kButton);
  ShowViewOptionMarks(surface, settings_);

  candidates_ = link_.friendList;
  chosenNames_.fill(std::string());
  invitees_.clear();

  surface.ListClear(IDC_CONFERENCE_INVITEES);
  surface.ListAddColumn(IDC_CONFERENCE_INVITEES, 0, "名前", kInviteeNameWidth);
  surface.ListClear(IDC_CONFERENCE_CONTACTS);
  surface.ListAddColumn(IDC_CONFERENCE_CONTACTS, 0, "名前", kContactNameWidth);
  surface.ListAddColumn(IDC_CONFERENCE_CONTACTS, 1, "状態", kContactStatusWidth);
  ShowButtonsForCount();
  view_.Reload(surface);
  surface.SetFocus(IDC_CONFERENCE_CONTACTS);
  return true;
}

void CConferenceDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case IDC_CONFERENCE_ADD:
      Add();
      break;
    case IDC_CONFERENCE_REMOVE:
      Remove();
      break;
    case IDC_CONFERENCE_CONFIRM:
      Confirm();
      break;
    case ID_LIST_SORT_ASCENDING:
      SortCandidates(1);
      break;
    case ID_LIST_SORT_DESCENDING:
      SortCandidates(0);
      break;
    case ID_VIEW_USE_DISPLAY_NAMES:
      ToggleViewOption(*surface_, settings_, commandId);
      view_.RefillKeepingSelection(*surface_);
      ShowInvitees();
      break;
    case ID_VIEW_HIDE_OFFLINE:
      ToggleViewOption(*surface_, settings_, commandId);
      view_.RefillKeepingSelection(*surface_);
      break;
    case kEscape:
    case ID_DIALOG_CLOSE:
      surface_->Close(kEscape);
      break;
    case kEnter:
    default:
      break;
  }
}

void CConferenceDlg::OnListEvent(int controlId, ListEvent event, int rowOrColumn) {
  if (surface_ == nullptr || controlId != IDC_CONFERENCE_CONTACTS ||
      event != ListEvent::kHeaderClicked || rowOrColumn != 0)
    return;
  headerAscending_ = headerAscending_ != 0 ? 0 : 1;
  SortCandidates(headerAscending_);
}

void CConferenceDlg::OnTimer(int timerId) {
  if (surface_ != nullptr)
    view_.OnTimer(*surface_, timerId);
}

// Enter in either list moves its selected contact over, while the button for that is enabled.
// The key goes on to the dialog, whose OK action does nothing.
bool CConferenceDlg::OnKeyDown(int virtualKey) {
  if (surface_ == nullptr || virtualKey != kVkReturn)
    return false;
  const int focused = surface_->FocusedControl();
  if (focused == IDC_CONFERENCE_CONTACTS && surface_->IsEnabled(IDC_CONFERENCE_ADD))
    Add();
  else if (focused == IDC_CONFERENCE_INVITEES && surface_->IsEnabled(IDC_CONFERENCE_REMOVE))
    Remove();
  return false;
}

// The contact stays in the contact list when it is in a call; a full invite list takes no one
// more, whatever state the Add button was left in.
void CConferenceDlg::Add() {
  const int row = surface_->ListSelection(IDC_CONFERENCE_CONTACTS);
  const std::vector<std::string>& rowNames = view_.RowNames();
  if (row < 0 || row >= static_cast<int>(rowNames.size()))
    return;
  const std::string name = rowNames[static_cast<std::size_t>(row)];
  if (InCall(callTable_, name)) {
    surface_->MessageBox(conference_errors::kParticipantInCall, call_errors::kCaption,
                         mb::kIconError);
    return;
  }
  if (name.empty() || invitees_.size() >= kMaxInvitees)
    return;
  invitees_.push_back(name);
  const auto candidate = std::find(candidates_.begin(), candidates_.end(), name);
  if (candidate != candidates_.end())
    candidates_.erase(candidate);
  view_.RefillKeepingSelection(*surface_);
  ShowInvitees();
  ShowButtonsForCount();
}

// The returned contact goes to the end of the contact list (until the next sort).
void CConferenceDlg::Remove() {
  const int row = surface_->ListSelection(IDC_CONFERENCE_INVITEES);
  if (row >= 0 && row < static_cast<int>(invitees_.size()) &&
      !invitees_[static_cast<std::size_t>(row)].empty()) {
    candidates_.push_back(invitees_[static_cast<std::size_t>(row)]);
    invitees_.erase(invitees_.begin() + row);
    ShowInvitees();
    ShowButtonsForCount();
    if (invitees_.empty())
      surface_->SetFocus(IDC_CONFERENCE_CONTACTS);
  }
  view_.RefillKeepingSelection(*surface_);
}

void CConferenceDlg::Confirm() {
  if (invitees_.size() < 2) {
    surface_->MessageBox(conference_errors::kTooFewParticipants, call_errors::kCaption,
                         mb::kIconError);
    return;
  }
  chosenNames_.fill(std::string());
  std::copy_n(invitees_.begin(), std::min(invitees_.size(), kMaxInvitees), chosenNames_.begin());
  surface_->Close(mb::kIdOk);
}

// Only this dialog's copy is sorted: the other contact lists keep the link's order.
void CConferenceDlg::SortCandidates(int ascending) {
  SortNames(candidates_, ascending);
  view_.RefillKeepingSelection(*surface_);
}

// One row per invitee, in the order added, by the name the option asks for.
void CConferenceDlg::ShowInvitees() {
  RefillKeepingSelection(*surface_, IDC_CONFERENCE_INVITEES, [this] {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(invitees_.size());
    for (const std::string& name : invitees_)
      rows.push_back({ContactRowText(link_, name, settings_.ViewMode)});
    surface_->ListSetRows(IDC_CONFERENCE_INVITEES, rows);
  });
}

// Remove from one invitee, Confirm from two, Add until ten; nothing while Skype is away.
void CConferenceDlg::ShowButtonsForCount() {
  const std::size_t count = invitees_.size();
  surface_->Enable(IDC_CONFERENCE_ADD, connected_ && count < kMaxInvitees);
  surface_->Enable(IDC_CONFERENCE_REMOVE, connected_ && count >= 1);
  surface_->Enable(IDC_CONFERENCE_CONFIRM, connected_ && count >= 2);
}

// What is enabled after a reconnection follows from the invite list itself, not from what was
// enabled before: Skype may attach again without a disconnection in between.
void CConferenceDlg::EnableSkypeFunctions(bool connected) {
  if (surface_ == nullptr)
    return;
  connected_ = connected;
  surface_->Enable(IDC_CONFERENCE_CONTACTS, connected);
  surface_->Enable(IDC_CONFERENCE_INVITEES, connected);
  ShowButtonsForCount();
}

void CConferenceDlg::Refill() {
  if (surface_ != nullptr)
    view_.RefillKeepingSelection(*surface_);
}

}  // namespace parlino
