#pragma once

#include "platform/dialog.h"

namespace parlino {

class Announcer;

// The search progress (dialog 134), shown modally while a user search runs. Every three seconds
// it says "検索中です" and moves its bar; it ends with the number of hits once the add-contact
// dialog reports the search complete, or with SE001 after 45 counted seconds without progress.
// Escape does not close it; its close button does (the search then goes on unseen).
class CSearchProgressDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 134;
  static constexpr int kTimer = 1;
  static constexpr unsigned kTickMs = 3000;
  static constexpr int kTickSeconds = 3;
  static constexpr int kTimeoutSeconds = 45;

  explicit CSearchProgressDlg(Announcer& announcer);
  CSearchProgressDlg(const CSearchProgressDlg&) = delete;
  CSearchProgressDlg& operator=(const CSearchProgressDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  void OnTimer(int timerId) override;
  bool OnKeyDown(int virtualKey) override;

  // Called by the add-contact dialog, which drives the search.
  // A new search: counting starts again. Called before the search is sent, since Skype may
  // answer (and finish a search without hits) inside the send.
  void Begin();
  // Skype answered one of the search's questions: the time-out count starts again.
  void NoteProgress() { searchSeconds = 0; }
  // How many hits have all their details; shown on the bar from now on.
  void ShowHitsDone(int done, int total);
  // The hit list is complete.
  void Finish(int hits);
  bool IsShown() const { return surface_ != nullptr; }

  int progressPos = 0;    // the bar's next position while the number of hits is unknown
  int searchSeconds = 0;  // seconds counted since the search or its last progress
  int searching = 0;      // 1 while the search runs
  int resultCount = 0;    // the number of hits, valid once searching is 0
  int timedOut = 0;       // 1 once the search ended with SE001

 private:
  void ShowBar(int position);

  Announcer& announcer_;
  DialogSurface* surface_ = nullptr;
  int hitsTotal_ = 0;  // 0 while unknown
  int hitsDone_ = 0;
};

}  // namespace parlino
