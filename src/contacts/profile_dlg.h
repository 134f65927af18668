#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace parlino {

class SkypeLink;
struct Platform;
class Announcer;

// The own profile editor (dialog 101). It asks Skype for twelve properties, shows them once all
// twelve have answered, checks the birth date and writes all twelve back.
//
// Nothing is published that the user did not write: a field left as it was shown sends back
// the value Skype gave (a placeholder shown for a value that is not set sends back the empty
// value, a value cut to the field's limit sends back the whole value), and so does a choice
// left as it was (a country other than Japan, languages other than Japanese alone). A property
// Skype refuses to tell is shown as not set, cannot be changed and is not written; a property
// Skype refuses to set is told to the user, and the form stays open.
class CProfileDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 101;
  static constexpr int kTimer = 1;
  static constexpr unsigned kTimerMs = 1000;

  CProfileDlg(Platform& platform, SkypeLink& link, Announcer& announcer);
  CProfileDlg(const CProfileDlg&) = delete;
  CProfileDlg& operator=(const CProfileDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  void OnTimer(int timerId) override;
  bool OnKeyUp(int virtualKey) override;
  bool WhiteStaticBackground() const override { return true; }

  // Called by the main window.
  // The set button follows the Skype connection, once the form is filled.
  virtual void EnableSkypeFunctions(bool connected);

 protected:
  bool AllAnswered() const;
  bool Refused(std::string_view property) const;
  void FillForm();
  void EnableInputs(bool enabled);
  void Set();

  Platform& platform_;
  Announcer& announcer_;
  SkypeLink& link_;
  DialogSurface* surface_ = nullptr;
  bool connected_ = false;
  bool filled_ = false;
  // What the form showed when it was filled, and the values Skype gave ("" when not set), by
  // control id; for the choices, the button that was selected.
  std::map<int, std::string> shown_;
  std::map<int, std::string> original_;
  std::map<int, int> chosen_;
};

}  // namespace parlino
