#pragma once

#include <string>
#include <vector>

#include "calltable/call_table.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// The call status list (dialog 147): the calls under way, to choose the one the main window
// shows. A conference is listed once, under its first member.
class CConnectingDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 147;

  CConnectingDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
                 const CallTable& callTable, const GroupTable& groupTable);
  CConnectingDlg(const CConnectingDlg&) = delete;
  CConnectingDlg& operator=(const CConnectingDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  void OnListEvent(int controlId, ListEvent event, int rowOrColumn) override;

  // The call-table key chosen by the last successful select (OK result).
  const std::string& ChosenName() const { return chosenName_; }

  // Called by the main window.
  // The list and the select button follow the Skype connection.
  virtual void EnableSkypeFunctions(bool connected);
  // A call changed state: rebuild the rows.
  virtual void Fill();

 protected:
  // What one row stands for.
  struct Row {
    std::string key;  // the partner's Skype name (participants [0])
    std::string callId;
  };
  void Rebuild();
  std::string RowName(const CallEntry& entry) const;
  std::string RowStatus(const CallEntry& entry) const;
  bool Listed(const std::string& key, const CallEntry& entry) const;

  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
  const CallTable& callTable_;
  const GroupTable& groupTable_;
  DialogSurface* surface_ = nullptr;
  std::vector<Row> rows_;
  int headerAscending_ = 0;  // the first header click sorts ascending
  std::string chosenName_;
};

}  // namespace parlino
