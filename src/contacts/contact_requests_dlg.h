#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"

namespace parlino {

class Announcer;
class SkypeLink;
struct Platform;

// The contact requests waiting for an answer (dialog 3102): who asks, and what they wrote; the
// chosen one is accepted or declined. Opened from the contact list window; the requests
// themselves are kept by the link, as Skype reported them.
class CContactRequestsDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 3102;

  CContactRequestsDlg(Platform& platform, SkypeLink& link, Announcer& announcer);
  CContactRequestsDlg(const CContactRequestsDlg&) = delete;
  CContactRequestsDlg& operator=(const CContactRequestsDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;

  // The requests changed (one came, or was answered): the list follows, keeping the chosen one.
  void Refill();

 private:
  void Answer(bool accept);
  void Say(const std::string& text);

  Platform& platform_;
  SkypeLink& link_;
  Announcer& announcer_;
  DialogSurface* surface_ = nullptr;
  std::vector<std::string> rowNames_;  // the Skype name of each row
};

}  // namespace parlino
