#pragma once

#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// The call history (dialog 169): outgoing or incoming calls, newest first, to call back.
class CHistoryDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 169;

  CHistoryDlg(Platform& platform, SkypeLink& link, AppSettings& settings);
  CHistoryDlg(const CHistoryDlg&) = delete;
  CHistoryDlg& operator=(const CHistoryDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // The call-back button follows the Skype connection.
  virtual void EnableSkypeFunctions(bool connected);

 protected:
  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
};

}  // namespace parlino
