#pragma once

#include <string>
#include <vector>

#include "calls/history_list.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class HistoryWriter;
class SkypeLink;
struct Platform;

// The call history (dialog 169): outgoing or incoming calls, newest first, to call back.
// User-interface thread only. The file is read and rewritten only once writer has written the
// lines queued before, so a call just begun is listed and a deletion never meets a line being
// added.
class CHistoryDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 169;

  CHistoryDlg(Platform& platform, SkypeLink& link, AppSettings& settings, HistoryWriter& writer);
  CHistoryDlg(const CHistoryDlg&) = delete;
  CHistoryDlg& operator=(const CHistoryDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  void OnListEvent(int controlId, ListEvent event, int rowOrColumn) override;
  bool OnKeyDown(int virtualKey) override;

  // Set by the main window before showing: which file (1 outgoing, 0 incoming) and whether
  // the select button is enabled.
  void SetDirection(int outgoing) { direction_ = outgoing; }
  void SetCallBackAllowed(int allowed) { callBackAllowed_ = allowed; }
  // The partner (UTF-8) chosen with the OK result.
  const std::string& ChosenName() const { return chosenName_; }

  // Called by the main window.
  // The call-back button follows the Skype connection.
  virtual void EnableSkypeFunctions(bool connected);

 protected:
  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
  HistoryWriter& writer_;

 private:
  void Load();
  void Fill();
  void Select();
  void DeleteAll();
  void DeleteSelected();
  void ToggleDisplayNames();
  void ToggleHideRepeats();
  void Sort(int ascending);
  void ReportUnwritable();

  DialogSurface* surface_ = nullptr;
  int direction_ = 1;
  int callBackAllowed_ = 0;
  int hideRepeats_ = 0;
  int sortAscending_ = 0;  // kept between openings; the list opens newest first either way
  std::string path_;
  std::string chosenName_;
  HistoryList list_;
  std::vector<std::string> rows_;  // the file line each row shows
};

}  // namespace parlino
