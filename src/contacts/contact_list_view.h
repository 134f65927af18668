#pragma once

#include <string>
#include <vector>

#include "contacts/presence_poll.h"

namespace parlino {

class DialogSurface;
class MarkedContacts;
class SkypeLink;
struct AppSettings;

// How a fill treats the contacts' presence. kReset marks every presence as not yet known
// ("UNKNOWN", shown as "確認中") and lists every contact; kNormal shows what the link knows and
// leaves out offline contacts while the hide-offline option is on.
enum class FillForm { kNormal, kReset };

// What a refill selects again: the same row index (the last row when fewer remain), or the row
// of the same contact, so that a command always acts on the contact the user chose; when that
// contact is no longer listed nothing is selected, rather than a neighbour the user never chose.
enum class KeepSelection { kRowIndex, kContact };

// A two-column list (contact, presence) of the link's contacts in the order of its friendList
// (or of a window's own list of contact names), and the Skype name that stands in each row. Every
// command that acts on the chosen contact takes the name from RowNames(), never from the row's
// text.
class ContactListView {
 public:
  ContactListView(SkypeLink& link, AppSettings& settings, int listId,
                  KeepSelection keep = KeepSelection::kRowIndex);
  // Lists names, a list the window keeps itself (it must outlive the view), instead of the
  // link's friendList; the presence poll asks for these names only. The sorts of OnListCommand
  // and OnHeaderClicked sort the link's friendList: such a window sorts its own list itself.
  ContactListView(SkypeLink& link, AppSettings& settings, int listId,
                  const std::vector<std::string>& names,
                  KeepSelection keep = KeepSelection::kRowIndex);
  ContactListView(const ContactListView&) = delete;
  ContactListView& operator=(const ContactListView&) = delete;

  // At the window's opening: the two columns, then a normal fill when every presence is known,
  // else a reset fill and the presence poll.
  void Open(DialogSurface& surface);
  // The fill and poll of Open, again (after a contact was removed).
  void Reload(DialogSurface& surface);
  // Rebuilds the rows from scratch (drawn once, at the end).
  void Fill(DialogSurface& surface, FillForm form);
  // Fill, then the selection kept as the view was made to keep it; nothing is selected when
  // nothing was.
  void RefillKeepingSelection(DialogSurface& surface, FillForm form = FillForm::kNormal);
  // The presence poll's timers; false for other timer ids.
  bool OnTimer(DialogSurface& surface, int timerId) { return poll_.OnTimer(surface, timerId); }

  // The list commands of every window that shows this view, each followed by a refill: the two
  // view options (flipped, stored in the settings and mirrored in the owner's menu) and the two
  // sorts. False for any other command.
  bool OnListCommand(DialogSurface& surface, int commandId);
  // A click on a column header: the name column sorts, each click the other way (the first one
  // ascending); the status column does nothing.
  void OnHeaderClicked(DialogSurface& surface, int column);

  // Rows of contacts marked in marks begin with kMarkSign (marks must outlive the view); none
  // stops showing them.
  static constexpr const char* kMarkSign = "★";
  void ShowMarks(const MarkedContacts* marks) { marks_ = marks; }

  // The Skype name of the selected row; empty when no row is selected.
  std::string SelectedName(const DialogSurface& surface) const;
  const std::vector<std::string>& RowNames() const { return rowNames_; }
  int ListId() const { return listId_; }

 private:
  void SortContacts(DialogSurface& surface, int ascending);

  SkypeLink& link_;
  AppSettings& settings_;
  int listId_;
  const std::vector<std::string>& names_;
  KeepSelection keep_;
  ContactPresencePoll poll_;
  int headerAscending_ = 0;  // the direction of the last header sort
  const MarkedContacts* marks_ = nullptr;
  std::vector<std::string> rowNames_;
};

}  // namespace parlino
