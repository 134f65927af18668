#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calls/incoming_call_presenter.h"
#include "calltable/call_table.h"
#include "platform/dialog.h"
#include "platform/thread_services.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// The incoming call list (dialog 168): the calls ringing in, to answer or refuse. Its window
// and modal loop run on a thread of its own so that the main window keeps working while it is
// open; the body of every handler runs on the user-interface thread (ThreadServices), so the
// call tables and the link are only ever used by that thread. Message boxes are shown by the
// list's own thread between those calls, never while the user-interface thread waits.
class CRingingDlg : public Dialog, public IncomingCallPresenter {
 public:
  static constexpr int kTemplateId = 168;
  static constexpr std::size_t kMaxRows = 512;

  CRingingDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
              const CallTable& callTable, const GroupTable& groupTable);
  ~CRingingDlg() override;
  CRingingDlg(const CRingingDlg&) = delete;
  CRingingDlg& operator=(const CRingingDlg&) = delete;

  // On the list's own thread, called by the dialog host.
  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override;
  void OnCommand(int commandId, bool fromMenu) override;
  void OnListEvent(int controlId, ListEvent event, int rowOrColumn) override;
  void OnTimer(int timerId) override;
  bool OnSysKeyDown(int virtualKey) override;

  // On the user-interface thread, called by the main window.
  // Shows the list (owned by owner) without blocking, or refills it when it is open already.
  void Present(WindowHandle owner) override;
  // Rebuilds the rows from the call table.
  void Fill() override;
  // Disconnected: answering and refusing are disabled.
  virtual void EnableSkypeFunctions(bool connected);
  // Before the link and the dialogs are freed: closes the list, message boxes included, and
  // waits for its thread to end. The list is not shown again afterwards.
  void CloseAndJoin();

 protected:
  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
  const CallTable& callTable_;
  const GroupTable& groupTable_;

 private:
  struct Row {
    std::string name;
    std::string callId;
    std::string shown;  // the name column's text
  };
  // The row the user chose, as the list's own window shows it: read on the list's thread before
  // the handler's body goes to the user-interface thread, where rows_ may already hold a refill
  // that the window has not drawn yet.
  struct SeenRow {
    int index = -1;
    std::string shown;
  };
  // What the answer found before its question.
  struct AnswerPlan {
    bool selected = false;
    bool ask = false;
    std::string name;
    std::string callId;
  };

  // User-interface thread.
  void Ui(const std::function<void()>& body);
  DialogSurface* Surface();
  void FillRows();
  bool AnyRingingRow() const;
  const CallEntry* FirstActiveCall(std::string* key) const;
  const Row* RowSeen(const SeenRow& seen) const;
  AnswerPlan PlanAnswer(const SeenRow& seen);
  void FinishAnswer(const AnswerPlan& plan);
  void HoldActiveCall(const std::string& key);
  SeenRow SeenSelection() const;
  void Answer();
  void Refuse();
  void CloseList(int result);
  void ToggleDisplayNames();
  void SortContacts();

  // The list's own thread: its window while it exists.
  DialogSurface* surface_ = nullptr;
  // Set once, by the user-interface thread; read by both.
  std::atomic<bool> shuttingDown_{false};
  // Answer and refuse are offered; cleared while Skype is away (the keys follow the buttons).
  std::atomic<bool> commandsEnabled_{true};
  // User-interface thread state.
  std::unique_ptr<WorkerThread> thread_;
  bool threadRunning_ = false;  // a thread shows the list or is about to
  bool windowLive_ = false;     // its window is filled and not closing
  bool presentAgain_ = false;   // a call rang in while no live window could show it
  bool headerAscending_ = false;
  int uiCallDepth_ = 0;  // inside one of the list's calls to this thread
  std::vector<Row> rows_;
};

}  // namespace parlino
