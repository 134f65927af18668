#pragma once

#include <string>

#include "calltable/call_table.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// What the conference status window shows, set by the main window before each showing.
struct ConferenceStatusInputs {
  std::string partnerKey;    // the call-table key of the conference's first member
  std::string entryCallId;   // that entry's call id
  std::string confGroupKey;  // its group
  int togetherFlag = 0;      // the group's holdTogether
  int memberCount = 0;       // the group's member count (0 when not positive)
  int confSeconds = 0;       // the entry's elapsed seconds
};

// The conference status window (dialog 141): every participant of the running conference.
class CConferenceStatusDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 141;

  CConferenceStatusDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
                       CallTable& callTable, GroupTable& groupTable);
  CConferenceStatusDlg(const CConferenceStatusDlg&) = delete;
  CConferenceStatusDlg& operator=(const CConferenceStatusDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  void SetInputs(const ConferenceStatusInputs& inputs) { inputs_ = inputs; }
  const ConferenceStatusInputs& Inputs() const { return inputs_; }

  // Called by the main window.
  // The group's member count, before a refresh after the membership changed.
  virtual void SetMemberCount(int memberCount);
  // A participant's state changed: refill rows, count and modes.
  virtual void RefreshConferenceStatus();
  // The conference has ended: freeze, announce and close the window.
  virtual void CloseAfterConference();

 protected:
  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
  CallTable& callTable_;
  GroupTable& groupTable_;
  ConferenceStatusInputs inputs_;
};

}  // namespace parlino
