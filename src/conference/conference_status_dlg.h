#pragma once

#include <string>

#include "calltable/call_table.h"
#include "platform/dialog.h"
#include "speech/announcer.h"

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

// The conference status window (dialog 141): every participant of the running conference, one
// row per member slot, the participant count and the conference time, with start, end, hold and
// resume. It reads the main window's tables (never adding to them) and acts only through the
// link's call commands; the state changes come back as the main window's refreshes.
class CConferenceStatusDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 141;
  // The window's own timers.
  static constexpr int kTimeTimer = 1;      // the conference time, every second
  static constexpr int kAnnounceTimer = 2;  // 1 s after the end: the closing announcement
  static constexpr int kCloseTimer = 3;     // 5 s after that: the window closes

  CConferenceStatusDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
                       const CallTable& callTable, const GroupTable& groupTable,
                       Announcer& announcer);
  CConferenceStatusDlg(const CConferenceStatusDlg&) = delete;
  CConferenceStatusDlg& operator=(const CConferenceStatusDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override;
  void OnCommand(int commandId, bool fromMenu) override;
  void OnTimer(int timerId) override;
  bool OnKeyDown(int virtualKey) override;
  bool WhiteStaticBackground() const override { return true; }

  void SetInputs(const ConferenceStatusInputs& inputs) { inputs_ = inputs; }
  const ConferenceStatusInputs& Inputs() const { return inputs_; }

  // Called by the main window.
  // The group's member count, before a refresh after the membership changed.
  virtual void SetMemberCount(int memberCount);
  // A participant's state changed: refill rows, count and modes.
  virtual void RefreshConferenceStatus();
  // The conference has ended (or Skype went away): freeze, announce and close the window.
  virtual void CloseAfterConference();

  // Whether resuming a held conference leg is allowed now: the first call in progress,
  // connecting or ringing out decides; a single call refuses, a member of its conference
  // allows. Without such a call it is allowed.
  static bool ResumeAllowed(const CallTable& callTable, const GroupTable& groupTable);

 protected:
  void StartOrEnd();
  void StartConference();
  void EndConference();
  // Hold or resume: the one entry's call, or every member's call of the group.
  void SendToLegs(bool hold);
  void ShowStartMode();
  void ShowEndMode();
  void StartTimeTimer();
  void SpeakRow(int row, bool stateOnly);
  std::string RowName(const std::string& key, const CallEntry& entry) const;

  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
  const CallTable& callTable_;
  const GroupTable& groupTable_;
  Announcer& announcer_;
  ConferenceStatusInputs inputs_;
  DialogSurface* surface_ = nullptr;
  int startMode_ = 1;
  bool timeTimerRunning_ = false;
  bool closing_ = false;  // after CloseAfterConference: frozen until the window closes
};

}  // namespace parlino
