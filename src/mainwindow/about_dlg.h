#pragma once

#include "platform/dialog.h"
#include "resource.h"

namespace parlino {

// The About box (dialog 100), opened from the main window's system menu. OK and Escape close it.
class CAboutDlg : public Dialog {
 public:
  int TemplateId() const override { return IDD_ABOUTBOX; }
  bool OnInit(DialogSurface& surface) override {
    surface_ = &surface;
    return true;
  }
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool /*fromMenu*/) override {
    if ((commandId == kOk || commandId == kCancel) && surface_ != nullptr)
      surface_->Close(commandId);
  }

 private:
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  DialogSurface* surface_ = nullptr;
};

}  // namespace parlino
