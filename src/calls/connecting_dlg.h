#pragma once

#include "calltable/call_table.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// The call status list (dialog 147): the calls under way, to choose the one the main window
// shows.
class CConnectingDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 147;

  CConnectingDlg(Platform& platform, SkypeLink& link, AppSettings& settings, CallTable& callTable,
                 GroupTable& groupTable);
  CConnectingDlg(const CConnectingDlg&) = delete;
  CConnectingDlg& operator=(const CConnectingDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // The list and the select button follow the Skype connection.
  virtual void EnableSkypeFunctions(bool connected);
  // A call changed state: rebuild the rows.
  virtual void Fill();

 protected:
  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
  CallTable& callTable_;
  GroupTable& groupTable_;
};

}  // namespace parlino
