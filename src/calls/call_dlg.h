#pragma once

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

  CCallDlg(Platform& platform, AppSettings& settings, SkypeLink& link);
  CCallDlg(const CCallDlg&) = delete;
  CCallDlg& operator=(const CCallDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // Its two action buttons follow the Skype connection.
  virtual void EnableSkypeFunctions(bool connected);
  // Contacts' presence changed: refill the list, keeping the selection.
  virtual void Refill();

 protected:
  Platform& platform_;
  AppSettings& settings_;
  SkypeLink& link_;
};

}  // namespace parlino
