#pragma once

#include <string_view>

#include "platform/dialog.h"

namespace parlino {

class SkypeLink;
struct Platform;

// The debug window (dialog 167): the API traffic while the debug switch is on.
class CDebugDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 167;

  CDebugDlg(Platform& platform, SkypeLink& link);
  CDebugDlg(const CDebugDlg&) = delete;
  CDebugDlg& operator=(const CDebugDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

  // Called by the main window.
  // A command the link delivered to Skype.
  virtual void LogSentText(std::string_view text);
  // A text received from Skype, before it is decoded.
  virtual void LogReceivedText(std::string_view text);

 protected:
  Platform& platform_;
  SkypeLink& link_;
};

}  // namespace parlino
