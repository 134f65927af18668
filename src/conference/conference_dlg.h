#pragma once

#include <array>
#include <string>
#include <vector>

#include "calltable/call_table.h"
#include "contacts/contact_list_view.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// Choosing the participants of a conference call (dialog 145): the contacts on one side, the
// invite list (at most ten, the user comes on top as organiser) on the other. The dialog works
// on its own copy of the contacts, so moving and sorting them here leaves the link's list as it
// is. It sends no call command: the main window reads ChosenNames after OK.
class CConferenceDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 145;
  static constexpr std::size_t kMaxInvitees = kCallSlots;

  CConferenceDlg(Platform& platform, AppSettings& settings, SkypeLink& link,
                 const CallTable& callTable);
  CConferenceDlg(const CConferenceDlg&) = delete;
  CConferenceDlg& operator=(const CConferenceDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  void OnListEvent(int controlId, ListEvent event, int rowOrColumn) override;
  void OnTimer(int timerId) override;
  bool OnKeyDown(int virtualKey) override;
  bool WhiteStaticBackground() const override { return true; }

  // Called by the main window.
  // Disconnected: both lists and the three buttons are disabled. Connected: the lists come
  // back and the buttons follow the number of invitees.
  virtual void EnableSkypeFunctions(bool connected);
  // Contacts' presence changed: refill the contact list.
  virtual void Refill();

  // The participants chosen with OK, the first in slot 0; unused slots are empty.
  const std::array<std::string, kCallSlots>& ChosenNames() const { return chosenNames_; }

 protected:
  void Add();
  void Remove();
  void Confirm();
  void SortCandidates(int ascending);
  void ShowInvitees();
  void ShowButtonsForCount();

  Platform& platform_;
  AppSettings& settings_;
  SkypeLink& link_;
  const CallTable& callTable_;
  std::vector<std::string> candidates_;  // the contacts not invited, in the order shown
  std::vector<std::string> invitees_;    // in the order added
  ContactListView view_;                 // lists candidates_
  DialogSurface* surface_ = nullptr;
  bool connected_ = true;
  int headerAscending_ = 0;  // the first header click sorts ascending
  std::array<std::string, kCallSlots> chosenNames_;
};

}  // namespace parlino
