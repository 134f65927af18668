#pragma once

#include "calls/incoming_call_presenter.h"
#include "calltable/call_table.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// The incoming call list (dialog 168): the calls ringing in, to answer or refuse. It runs on a
// thread of its own so that the main window keeps working while it is open.
class CRingingDlg : public Dialog, public IncomingCallPresenter {
 public:
  static constexpr int kTemplateId = 168;

  CRingingDlg(Platform& platform, SkypeLink& link, AppSettings& settings, CallTable& callTable);
  CRingingDlg(const CRingingDlg&) = delete;
  CRingingDlg& operator=(const CRingingDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // Shows the list, or refills it when its window is open already.
  void Present() override;
  // Rebuilds the rows from the call table.
  void Fill() override;
  // Disconnected: answering and refusing are disabled.
  virtual void EnableSkypeFunctions(bool connected);

 protected:
  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
  CallTable& callTable_;
};

}  // namespace parlino
