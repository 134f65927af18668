#pragma once

#include "platform/dialog.h"

namespace parlino {

class SkypeLink;
struct Platform;

// Adding a contact (dialog 133): the user search and its results.
class CAddContactDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 133;

  CAddContactDlg(Platform& platform, SkypeLink& link);
  CAddContactDlg(const CAddContactDlg&) = delete;
  CAddContactDlg& operator=(const CAddContactDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // The search field and button, the result list and the add button.
  virtual void EnableSkypeFunctions(bool connected);
  // Search results or one result's details arrived: ask for the next detail.
  virtual void RequestNextDetail();

 protected:
  Platform& platform_;
  SkypeLink& link_;
};

}  // namespace parlino
