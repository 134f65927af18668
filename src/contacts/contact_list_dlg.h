#pragma once

#include <string>

#include "contacts/contact_list_view.h"
#include "contacts/user_profile_dlg.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;
class Announcer;

// The contact list (dialog 140): every contact with its presence, its profile and deletion.
class CContactListDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 140;

  CContactListDlg(Platform& platform, AppSettings& settings, SkypeLink& link, Announcer& announcer);
  CContactListDlg(const CContactListDlg&) = delete;
  CContactListDlg& operator=(const CContactListDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  void OnListEvent(int controlId, ListEvent event, int rowOrColumn) override;
  void OnTimer(int timerId) override;
  bool OnKeyDown(int virtualKey) override;

  // Called by the main window.
  // Menu items 32794 and 32782 and list 1003 follow the Skype connection.
  virtual void EnableSkypeFunctions(bool connected);
  // A contact was removed from Skype.
  virtual void ReloadContacts();
  // Contacts' presence changed: refill, keeping the selection.
  virtual void Refill();

  CUserProfileDlg& ProfileViewer() { return profileViewer_; }

 protected:
  void ViewProfile();
  void DeleteContact();
  std::string DeleteQuestion(const std::string& name) const;

  Platform& platform_;
  Announcer& announcer_;
  AppSettings& settings_;
  SkypeLink& link_;
  ContactListView view_;
  CUserProfileDlg profileViewer_;
  DialogSurface* surface_ = nullptr;
};

}  // namespace parlino
