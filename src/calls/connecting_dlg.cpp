#include "calls/connecting_dlg.h"

#include "app/app_settings.h"
#include "app/font_set.h"
#include "calls/call_error_texts.h"
#include "calltable/call_state_text.h"
#include "contacts/contact_names.h"
#include "contacts/list_selection.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino {

namespace {
constexpr int kEscape = 2;  // IDCANCEL and the close button
constexpr int kColumnWidth = 190;
}  // namespace

CConnectingDlg::CConnectingDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
                               const CallTable& callTable, const GroupTable& groupTable)
    : platform_(platform),
      link_(link),
      settings_(settings),
      callTable_(callTable),
      groupTable_(groupTable) {}

bool CConnectingDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  surface.SetFont(IDC_DIALOG_LIST, font::kLarge);
  surface.SetFont(IDC_SELECT_BUTTON, font::kButton);
  surface.SetFont(kEscape, font::kButton);
  surface.ListClear(IDC_DIALOG_LIST);
  surface.ListAddColumn(IDC_DIALOG_LIST, 0, "名前", kColumnWidth);
  surface.ListAddColumn(IDC_DIALOG_LIST, 1, "状態", kColumnWidth);
  Fill();
  surface.SetFocus(IDC_DIALOG_LIST);
  return true;
}

void CConnectingDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case IDC_SELECT_BUTTON: {
      const int row = surface_->ListSelection(IDC_DIALOG_LIST);
      if (row < 0 || row >= static_cast<int>(rows_.size())) {
        surface_->MessageBox(call_errors::kNoCallToSwitchTo, call_errors::kCaption, mb::kIconError);
        return;
      }
      chosenName_ = rows_[static_cast<std::size_t>(row)].key;
      surface_->Close(mb::kIdOk);
      break;
    }
    case kEscape:
    case ID_DIALOG_CLOSE:
      surface_->Close(kEscape);
      break;
    default:
      break;  // Enter where no button takes it does nothing
  }
}

// The rows keep the call table's order; the sort changes the contacts' order, which the other
// contact lists show.
void CConnectingDlg::OnListEvent(int controlId, ListEvent event, int rowOrColumn) {
  if (surface_ == nullptr || controlId != IDC_DIALOG_LIST || event != ListEvent::kHeaderClicked ||
      rowOrColumn != 0)
    return;
  headerAscending_ = headerAscending_ != 0 ? 0 : 1;
  SortNames(link_.friendList, headerAscending_);
  Fill();
}

void CConnectingDlg::EnableSkypeFunctions(bool connected) {
  if (surface_ == nullptr)
    return;
  surface_->Enable(IDC_DIALOG_LIST, connected);
  surface_->Enable(IDC_SELECT_BUTTON, connected);
}

void CConnectingDlg::Fill() {
  if (surface_ != nullptr)
    RefillKeepingSelection(*surface_, IDC_DIALOG_LIST, [this] { Rebuild(); });
}

void CConnectingDlg::Rebuild() {
  std::vector<std::vector<std::string>> cells;
  rows_.clear();
  for (const auto& [key, entry] : callTable_) {
    if (!Listed(key, entry))
      continue;
    cells.push_back({RowName(entry), RowStatus(entry)});
    rows_.push_back({entry.participants[0], entry.callId});
  }
  surface_->ListSetRows(IDC_DIALOG_LIST, cells);
}

// Calls under way and calls just ended (until they are reset); neither idle entries nor calls
// still ringing here. A conference only under the first member of its group.
bool CConnectingDlg::Listed(const std::string& key, const CallEntry& entry) const {
  if (key.empty() || key == kNoPartner || entry.callId == "0")
    return false;
  if (entry.state == call_state::kIdle || entry.state == call_state::kIncoming)
    return false;
  if (entry.isConference == 0)
    return true;
  const auto group = groupTable_.find(entry.groupKey);
  return group != groupTable_.end() && group->second.members[0] == key;
}

std::string CConnectingDlg::RowName(const CallEntry& entry) const {
  return ContactRowText(link_, entry.participants[0], settings_.ViewMode);
}

std::string CConnectingDlg::RowStatus(const CallEntry& entry) const {
  if (entry.isConference == 0)
    return std::string(CallStateText(entry.state));
  return entry.state == call_state::kHeldByUs ? "会議中(保留)" : "会議中";
}

}  // namespace parlino
