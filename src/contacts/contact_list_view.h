#pragma once

#include <string>
#include <vector>

#include "contacts/presence_poll.h"

namespace parlino {

class DialogSurface;
class SkypeLink;
struct AppSettings;

// How a fill treats the contacts' presence. kReset marks every presence as not yet known
// ("UNKNOWN", shown as "確認中") and lists every contact; kNormal shows what the link knows and
// leaves out offline contacts while the hide-offline option is on.
enum class FillForm { kNormal, kReset };

// A two-column list (contact, presence) of the link's contacts in the order of its friendList
// (or of a window's own list of contact names), and the Skype name that stands in each row. Every
// command that acts on the chosen contact takes the name from RowNames(), never from the row's
// text.
class ContactListView {
 public:
  ContactListView(SkypeLink& link, const AppSettings& settings, int listId);
  // Lists names, a list the window keeps itself (it must outlive the view), instead of the
  // link's friendList; the presence poll asks for these names only.
  ContactListView(SkypeLink& link, const AppSettings& settings, int listId,
                  const std::vector<std::string>& names);
  ContactListView(const ContactListView&) = delete;
  ContactListView& operator=(const ContactListView&) = delete;

  // At the window's opening: the two columns, then a normal fill when every presence is known,
  // else a reset fill and the presence poll.
  void Open(DialogSurface& surface);
  // The fill and poll of Open, again (after a contact was removed).
  void Reload(DialogSurface& surface);
  // Rebuilds the rows from scratch (drawn once, at the end).
  void Fill(DialogSurface& surface, FillForm form);
  // Fill, then the same row index selected again (or the last row when fewer remain).
  void RefillKeepingSelection(DialogSurface& surface, FillForm form = FillForm::kNormal);
  // The presence poll's timers; false for other timer ids.
  bool OnTimer(DialogSurface& surface, int timerId) { return poll_.OnTimer(surface, timerId); }

  // The Skype name of the selected row; empty when no row is selected.
  std::string SelectedName(const DialogSurface& surface) const;
  const std::vector<std::string>& RowNames() const { return rowNames_; }
  int ListId() const { return listId_; }

 private:
  SkypeLink& link_;
  const AppSettings& settings_;
  int listId_;
  const std::vector<std::string>& names_;
  ContactPresencePoll poll_;
  std::vector<std::string> rowNames_;
};

}  // namespace parlino
