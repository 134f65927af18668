#pragma once

#include "platform/dialog.h"

namespace parlino {

class SkypeLink;
struct Platform;

// The own profile editor (dialog 101).
class CProfileDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 101;

  CProfileDlg(Platform& platform, SkypeLink& link);
  CProfileDlg(const CProfileDlg&) = delete;
  CProfileDlg& operator=(const CProfileDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // The set button follows the Skype connection.
  virtual void EnableSkypeFunctions(bool connected);

 protected:
  Platform& platform_;
  SkypeLink& link_;
};

}  // namespace parlino
