#pragma once

#include <string>

#include "contacts/contact_list_view.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// The partner picker (dialog 139): lists the contacts with their presence and returns the one
// the user chooses, for a call, a chat or a file transfer.
class CCallDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 139;

  // What the chosen contact is for; the caller sets it before each showing.
  enum PickMode : int { kCallPartner = 0, kChatPartner = 1, kFileTransferRecipient = 2 };

  CCallDlg(Platform& platform, AppSettings& settings, SkypeLink& link);
  CCallDlg(const CCallDlg&) = delete;
  CCallDlg& operator=(const CCallDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  void OnListEvent(int controlId, ListEvent event, int rowOrColumn) override;
  void OnTimer(int timerId) override;

  void SetMode(int mode) { mode_ = mode; }
  // The Skype name chosen by the last successful select (OK result).
  const std::string& ChosenName() const { return chosenName_; }

  // Called by the main window.
  // Its select button and list follow the Skype connection.
  virtual void EnableSkypeFunctions(bool connected);
  // Contacts' presence changed: refill the list, keeping the selection.
  virtual void Refill();

 protected:
  void Select();

  Platform& platform_;
  AppSettings& settings_;
  SkypeLink& link_;
  ContactListView view_;
  DialogSurface* surface_ = nullptr;
  int mode_ = kCallPartner;
  std::string chosenName_;
};

}  // namespace parlino
