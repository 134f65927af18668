#pragma once

#include <string>

#include "contacts/contact_list_view.h"
#include "contacts/contact_requests_dlg.h"
#include "contacts/user_profile_dlg.h"
#include "platform/dialog.h"

namespace parlino {

struct AppSettings;
class Announcer;
class MarkedContacts;
class SkypeLink;
struct Platform;

// The contact list (dialog 140): every contact with its presence, its profile and deletion, and
// the marks that choose whose presence is announced (Ctrl+M or the menu marks or unmarks the
// chosen contact; a marked row begins with "★").
class CContactListDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 140;

  static constexpr const char* kMarkSaveFailedText =
      "読み上げの印を保存できませんでした。MarkedContacts.txt に書き込めるか確認してください。"
      "印は Parlino を終了するまで使われます。";
  static constexpr const char* kMarkSaveFailedCaption = "エラー";
  static constexpr const char* kMarkedAfter = "に読み上げの印を付けました";
  static constexpr const char* kUnmarkedAfter = "の読み上げの印を外しました";
  static constexpr const char* kNoMarkUser = "印を付けるコンタクトを選んでください";
  static constexpr const char* kCannotMark = "このコンタクトには印を付けられません";

  CContactListDlg(Platform& platform, AppSettings& settings, SkypeLink& link, Announcer& announcer,
                  MarkedContacts& marks);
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
  // A contact request came or was answered: the requests window, when open, follows.
  virtual void ContactRequestsChanged();

  CUserProfileDlg& ProfileViewer() { return profileViewer_; }
  CContactRequestsDlg& RequestsWindow() { return requests_; }

 protected:
  void ViewProfile();
  void DeleteContact();
  void ToggleMark();
  void ShowRequests();
  void Say(const std::string& text);
  std::string DeleteQuestion(const std::string& name) const;

  Platform& platform_;
  Announcer& announcer_;
  AppSettings& settings_;
  SkypeLink& link_;
  MarkedContacts& marks_;
  ContactListView view_;
  CUserProfileDlg profileViewer_;
  CContactRequestsDlg requests_;
  DialogSurface* surface_ = nullptr;
};

}  // namespace parlino
