/*
 * Shows the link's waiting contact requests in a list and hands the user's accept or decline to
 * the link. OnInit keeps the surface, adds the columns and has Refill copy the requests into the
 * rows, while rowNames_ holds the name of each row in the same order. Answer goes from the
 * selected row through rowNames_ to the link and leaves the list alone; a row goes only when
 * Refill runs after the link's requests have changed. Refill and OnCommand do nothing while
 * surface_ is null.
 */
#include "contacts/contact_requests_dlg.h"

#include <algorithm>

#include "app/font_set.h"
#include "contacts/contact_request_texts.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"
#include "speech/announcer.h"

namespace parlino {

namespace {

// Both columns within the list's width (446 pixels at 96 DPI), so that no column runs past it.
constexpr int kNameWidth = 150;
// 150 + 285 = 435, which leaves 11 of the list's 446 pixels free.
constexpr int kTextWidth = 285;  // both columns end inside the list

}  // namespace

CContactRequestsDlg::CContactRequestsDlg(Platform& platform, SkypeLink& link, Announcer& announcer)
    : platform_(platform), link_(link), announcer_(announcer) {}

bool CContactRequestsDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  surface.SetFont(IDC_CONTACT_REQUEST_LIST, font::kLarge);
  for (int button : {IDC_CONTACT_REQUEST_ACCEPT, IDC_CONTACT_REQUEST_DECLINE, mb::kIdCancel})
    surface.SetFont(button, font::kButton);
  surface.ListAddColumn(IDC_CONTACT_REQUEST_LIST, 0, "名前", kNameWidth);
  surface.ListAddColumn(IDC_CONTACT_REQUEST_LIST, 1, "メッセージ", kTextWidth);
  Refill();
  // Refill selects a row only when one was selected before, so the first row has to be chosen
  // here.
  if (!rowNames_.empty())
    surface.ListSelect(IDC_CONTACT_REQUEST_LIST, 0);
  surface.SetFocus(IDC_CONTACT_REQUEST_LIST);
  if (rowNames_.empty())
    Say(contact_request_text::kNoneWaiting);
  return true;
}

void CContactRequestsDlg::Refill() {
  if (surface_ == nullptr)
    return;
  // Read before the rows are replaced: both the old index and the name behind it are needed
  // further down.
  const int selected = surface_->ListSelection(IDC_CONTACT_REQUEST_LIST);
  const std::string chosen =
      selected >= 0 && selected < static_cast<int>(rowNames_.size()) ? rowNames_[selected] : "";
  rowNames_.clear();
  std::vector<std::vector<std::string>> rows;
  for (const auto& [handle, text] : link_.contactRequests) {
    rowNames_.push_back(handle);
    rows.push_back({handle, text});
  }
  surface_->ListSetRows(IDC_CONTACT_REQUEST_LIST, rows);
  const bool any = !rowNames_.empty();
  surface_->Enable(IDC_CONTACT_REQUEST_ACCEPT, any);
  surface_->Enable(IDC_CONTACT_REQUEST_DECLINE, any);
  if (!any)
    return;
  // The same person stays chosen; when their request is gone, the row that took its place.
  const auto it = std::find(rowNames_.begin(), rowNames_.end(), chosen);
  // With A, B, C listed and B (row 1) answered, A and C remain and row 1 is now C. Had C (row 2)
  // gone, the clamp gives row 1, the new last row. The return above ensures at least one row,
  // which the clamp's upper bound needs.
  const int row = it != rowNames_.end()
                      ? static_cast<int>(it - rowNames_.begin())
                      : std::clamp(selected, 0, static_cast<int>(rowNames_.size()) - 1);
  if (selected >= 0)
    surface_->ListSelect(IDC_CONTACT_REQUEST_LIST, row);
}

void CContactRequestsDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case IDC_CONTACT_REQUEST_ACCEPT:
      Answer(true);
      break;
    case IDC_CONTACT_REQUEST_DECLINE:
      Answer(false);
      break;
    case mb::kIdCancel:
    case ID_DIALOG_CLOSE:
      surface_->Close(mb::kIdCancel);
      break;
    default:
      break;  // Enter elsewhere (IDOK) does nothing
  }
}

// Skype confirms the answer (or refuses it); the list follows then, not now.
void CContactRequestsDlg::Answer(bool accept) {
  const int row = surface_->ListSelection(IDC_CONTACT_REQUEST_LIST);
  if (row < 0 || row >= static_cast<int>(rowNames_.size())) {
    Say(rowNames_.empty() ? contact_request_text::kNoneWaiting : contact_request_text::kNoneChosen);
    return;
  }
  if (link_.skypeWindow == 0) {
    Say(contact_request_text::kNotAttached);
    return;
  }
  // A copy, because Refill clears rowNames_ and would leave a reference into it dangling.
  const std::string handle = rowNames_[static_cast<std::size_t>(row)];
  link_.AnswerContactRequest(handle, accept);
}

void CContactRequestsDlg::Say(const std::string& text) {
  announcer_.Announce({AnnouncementKind::KeyReadout, text, ""});
}

}  // namespace parlino
