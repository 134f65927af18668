#pragma once

#include "platform/dialog.h"
#include "platform/platform.h"

namespace parlino {

// The main window (dialog 102).
class CMainDlg : public Dialog {
 public:
  explicit CMainDlg(Platform& platform) : platform_(platform) {}

  int TemplateId() const override { return 102; }
  bool OnInit(DialogSurface& surface) override;
  void OnCommand(int commandId, bool fromMenu) override;

 private:
  Platform& platform_;
  DialogSurface* surface_ = nullptr;
};

}  // namespace parlino
