#pragma once

#include <cstddef>
#include <string>

#include "platform/dialog.h"

namespace parlino {

class SkypeLink;
struct Platform;
class Announcer;

// Another Skype user's public profile, read-only (dialog 135): display name, Skype name, sex,
// language, country or region, home page and comment. Each showing asks Skype for the six
// properties and fills the fields once every one has been answered.
class CUserProfileDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 135;
  static constexpr int kAnswerTimer = 1;
  static constexpr unsigned kAnswerTimerMs = 1000;
  // The most a field shows, in characters (UTF-16 units); a longer value is cut there.
  static constexpr std::size_t kLineLimit = 256;
  static constexpr std::size_t kCommentLimit = 4096;

  CUserProfileDlg(Platform& platform, SkypeLink& link, Announcer& announcer);
  CUserProfileDlg(const CUserProfileDlg&) = delete;
  CUserProfileDlg& operator=(const CUserProfileDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override;
  void OnCommand(int commandId, bool fromMenu) override;
  void OnTimer(int timerId) override;
  bool OnKeyUp(int virtualKey) override;
  bool WhiteStaticBackground() const override { return true; }

  // The Skype name whose profile the next showing asks for; set by the owner before each one.
  void SetUserName(std::string name) { userName_ = std::move(name); }
  const std::string& UserName() const { return userName_; }

 private:
  bool ProfileAnswered() const;
  void ShowProfile();
  // Empties the viewed profile and ends its requests, so that nothing of one user is ever shown
  // as another's.
  void ForgetProfile();

  Platform& platform_;
  Announcer& announcer_;
  SkypeLink& link_;
  std::string userName_;
  DialogSurface* surface_ = nullptr;
};

}  // namespace parlino
