#pragma once

#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace parlino {

class SkypeLink;
struct Platform;

// The debug window (dialog 167): the API traffic while the debug switch is on. Each list holds
// the newest texts first and at most kMaxRows of them (the oldest go).
class CDebugDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 167;
  static constexpr int kMaxRows = 5000;
  // The lists are drawn this long after the first of a burst of new rows.
  static constexpr int kDrawTimer = 1;
  static constexpr unsigned kDrawDelayMs = 250;

  CDebugDlg(Platform& platform, SkypeLink& link);
  CDebugDlg(const CDebugDlg&) = delete;
  CDebugDlg& operator=(const CDebugDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override;
  void OnCommand(int commandId, bool fromMenu) override;
  void OnTimer(int timerId) override;

  // Called by the main window.
  // A command the link delivered to Skype.
  virtual void LogSentText(std::string_view text);
  // A text received from Skype, before it is decoded.
  virtual void LogReceivedText(std::string_view text);
  // A received text that no reply rule turned into an event.
  virtual void LogOtherText(std::string_view text);

 protected:
  Platform& platform_;
  SkypeLink& link_;

 private:
  void Log(int listId, std::string_view text);
  void HoldDrawing();
  void Send();
  void Clear();
  void Save();
  std::string ListFileBytes(int listId) const;

  DialogSurface* surface_ = nullptr;  // while the window exists
  bool drawingHeld_ = false;
};

}  // namespace parlino
