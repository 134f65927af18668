/*
 * Fills a two-column list with contact names and presence for a dialog that passes in its surface
 * on each call. Open comes first, since it adds the columns. Fill builds the visible rows and
 * rowNames_ together, so a row number leads back to a Skype name although the row shows other
 * text. Reloads, display options and sorting all go through RefillKeepingSelection, which restores
 * the selection by row or by contact.
 */
#include "contacts/contact_list_view.h"

#include <algorithm>

#include "app/app_settings.h"
#include "contacts/contact_names.h"
#include "contacts/list_selection.h"
#include "contacts/marked_contacts.h"
#include "contacts/view_options.h"
#include "platform/dialog_surface.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino {

namespace {
constexpr int kNameColumnWidth = 270;
constexpr int kStatusColumnWidth = 150;
constexpr const char* kUnknownPresence = "UNKNOWN";
}  // namespace

ContactListView::ContactListView(SkypeLink& link, AppSettings& settings, int listId,
                                 KeepSelection keep)
    : ContactListView(link, settings, listId, link.friendList, keep) {}

ContactListView::ContactListView(SkypeLink& link, AppSettings& settings, int listId,
                                 const std::vector<std::string>& names, KeepSelection keep)
    : link_(link),
      settings_(settings),
      listId_(listId),
      names_(names),
      keep_(keep),
      poll_(link, names) {}

void ContactListView::Open(DialogSurface& surface) {
  surface.ListClear(listId_);
  surface.ListAddColumn(listId_, 0, "名前", kNameColumnWidth);
  surface.ListAddColumn(listId_, 1, "状態", kStatusColumnWidth);
  Reload(surface);
  // The list opens showing where the keyboard is.
  if (surface.ListSelection(listId_) < 0 && !rowNames_.empty())
    surface.ListSelect(listId_, 0);
}

void ContactListView::Reload(DialogSurface& surface) {
  if (link_.friendStatusesKnown != 0) {
    RefillKeepingSelection(surface, FillForm::kNormal);
    return;
  }
  // The reset overwrites every stored status, so it must come before the poll; the other way round
  // it could wipe out answers that had already arrived.
  RefillKeepingSelection(surface, FillForm::kReset);
  poll_.Start(surface);
}

void ContactListView::Fill(DialogSurface& surface, FillForm form) {
  const bool reset = form == FillForm::kReset;
  std::vector<std::vector<std::string>> rows;
  rows.reserve(names_.size());
  rowNames_.clear();
  for (const std::string& name : names_) {
    const auto known = link_.friends.find(name);
    // Only contacts known to be offline are hidden. One without a record stays visible, and a
    // reset shows everybody because the statuses are about to be discarded.
    if (!reset && settings_.NoOffline != 0 && known != link_.friends.end() &&
        known->second.onlineStatus == "OFFLINE")
      continue;
    std::string text = ContactRowText(link_, name, settings_.ViewMode);
    if (marks_ != nullptr && marks_->IsMarked(name))
      text.insert(0, kMarkSign);
    std::string presence;
    if (reset) {
      // The index operator creates the record when the contact has none yet.
      link_.friends[name].onlineStatus = kUnknownPresence;
      presence = kUnknownPresence;
    } else if (known != link_.friends.end()) {
      presence = known->second.onlineStatus;
    }
    // Both vectors grow together and a hidden contact enters neither: with A, B and C and B
    // hidden, row 1 is C in both.
    rows.push_back({std::move(text), ContactPresenceLabel(presence)});
    rowNames_.push_back(name);
  }
  if (reset)
    link_.friendListUpdated = 0;
  surface.ListSetRows(listId_, rows);
}

void ContactListView::RefillKeepingSelection(DialogSurface& surface, FillForm form) {
  // The qualified name picks the free function; unqualified, the call would find this method
  // instead.
  if (keep_ == KeepSelection::kRowIndex) {
    parlino::RefillKeepingSelection(surface, listId_, [&] { Fill(surface, form); });
    return;
  }
  // Both values are taken before Fill, which empties rowNames_ and replaces the rows.
  const int selected = surface.ListSelection(listId_);
  const std::string chosen = SelectedName(surface);
  Fill(surface, form);
  if (selected < 0)
    return;
  // The contact may have moved, or may be missing because it was removed or is now hidden; in that
  // case no row is selected here.
  const auto row = std::find(rowNames_.begin(), rowNames_.end(), chosen);
  if (!chosen.empty() && row != rowNames_.end())
    surface.ListSelect(listId_, static_cast<int>(row - rowNames_.begin()));
}

bool ContactListView::OnListCommand(DialogSurface& surface, int commandId) {
  if (ToggleViewOption(surface, settings_, commandId)) {
    RefillKeepingSelection(surface);
    return true;
  }
  if (commandId != ID_LIST_SORT_ASCENDING && commandId != ID_LIST_SORT_DESCENDING)
    return false;
  // The menu states the direction outright and leaves headerAscending_ alone, so the next header
  // click flips the last header order, not this one.
  SortContacts(surface, commandId == ID_LIST_SORT_ASCENDING ? 1 : 0);
  return true;
}

void ContactListView::OnHeaderClicked(DialogSurface& surface, int column) {
  if (column != 0)
    return;
  // Flipped before sorting, so it holds the order that the header last applied.
  headerAscending_ = headerAscending_ != 0 ? 0 : 1;
  SortContacts(surface, headerAscending_);
}

// The contacts themselves are sorted, so every list that shows them follows the new order.
void ContactListView::SortContacts(DialogSurface& surface, int ascending) {
  SortNames(link_.friendList, ascending);
  RefillKeepingSelection(surface);
}

// Returns an empty string when no row is selected or the row lies beyond rowNames_; callers take
// that as no contact.
std::string ContactListView::SelectedName(const DialogSurface& surface) const {
  const int row = surface.ListSelection(listId_);
  if (row < 0 || row >= static_cast<int>(rowNames_.size()))
    return {};
  return rowNames_[static_cast<std::size_t>(row)];
}

}  // namespace parlino
