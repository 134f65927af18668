#pragma once

#include <array>
#include <string>

#include "calltable/call_table.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// Choosing the participants of a conference call (dialog 145).
class CConferenceDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 145;

  CConferenceDlg(Platform& platform, AppSettings& settings, SkypeLink& link, CallTable& callTable);
  CConferenceDlg(const CConferenceDlg&) = delete;
  CConferenceDlg& operator=(const CConferenceDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // Disconnected: the lists and buttons are disabled; connected: restored.
  virtual void EnableSkypeFunctions(bool connected);
  // Contacts' presence changed: refill the contact list.
  virtual void Refill();

  // The participants chosen with OK, the first in slot 0; unused slots are empty.
  const std::array<std::string, kCallSlots>& ChosenNames() const { return chosenNames_; }

 protected:
  Platform& platform_;
  AppSettings& settings_;
  SkypeLink& link_;
  CallTable& callTable_;
  std::array<std::string, kCallSlots> chosenNames_;
};

}  // namespace parlino
