#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chat/chat_message_sink.h"
#include "chat/chat_sessions.h"
#include "platform/dialog.h"
#include "speech/announcer.h"

namespace parlino {

struct AppSettings;
class SkypeLink;
struct Platform;

// The chat windows (dialog 171): up to twenty chats, their messages and their read-out. The
// records live in ChatSessions for the whole run; this class only shows them, and keeps them
// whether or not its window is open.
class CChatDlg : public Dialog, public ChatMessageSink {
 public:
  static constexpr int kTemplateId = 171;

  CChatDlg(Platform& platform, SkypeLink& link, AppSettings& settings, Announcer& announcer);
  CChatDlg(const CChatDlg&) = delete;
  CChatDlg& operator=(const CChatDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override;
  void OnCommand(int commandId, bool fromMenu) override;
  void OnListEvent(int controlId, ListEvent event, int row) override;
  bool OnKeyDown(int virtualKey) override;
  bool OnKeyUp(int virtualKey) override;
  // Alt+1 to Alt+9 and Alt+0: the last ten entries of the chat on show (chat_dlg_review.cpp).
  bool OnSysKeyDown(int virtualKey) override;

  // Called by the main window.
  // A complete chat message, sent or received.
  void ChatMessageArrived(const ChatMessage& message, bool windowOpen) override;
  // Someone changed a logged message.
  void ChatMessageEdited(std::string_view messageId, std::string_view body, std::string_view editor,
                         bool windowOpen) override;
  // A chat gets a window (partner: its first member, when known).
  void AddChatWindow(std::string_view chatName, std::string_view partner, bool announce,
                     bool switchTo) override;
  // Skype opened a chat: the one the user asked for (partnerAsked), or one of its own.
  void ChatDialogReported(std::string_view chatName, std::string_view partnerAsked) override;
  void ChatCreateRefused(std::string_view partner, std::string_view reason) override;
  // Skype refused a message: its text goes back to its chat.
  void ChatMessageRefused(std::string_view chatName, std::string_view text,
                          std::string_view reason) override;
  // How many chat windows the dialog holds.
  int WindowCount() const override;

  // Set by the main window before each showing: the partner the user chose (a Skype name), for
  // whom the dialog creates a chat, or empty.
  std::string pendingPartner;

  // For the main window and tests.
  const ChatSessions& Sessions() const { return sessions_; }
  int CurrentWindow() const { return currentWindow_; }
  const std::string& CurrentChat() const { return currentChat_; }

 protected:
  Platform& platform_;
  SkypeLink& link_;
  AppSettings& settings_;
  Announcer& announcer_;

 private:
  void ShowChatWindow(int window);
  // The entry a message is logged as; nothing for a message that is not shown.
  std::optional<ChatEntry> EntryOf(const ChatMessage& message) const;
  // Member events change the member list: added users join, those leaving go.
  bool ApplyMemberChange(const ChatMessage& message);
  // What is said of a message of a chat not on show.
  std::string AnnouncementOf(const ChatMessage& message, const ChatEntry& entry, int window) const;
  bool IsOwn(std::string_view handle) const;
  // While the session is locked (and the user keeps that private), no body is spoken unasked.
  bool BodiesHidden() const;
  void SayWindowLimitOnce(std::string_view chatName);
  bool IsOnShow(std::string_view chatName) const;
  void RebuildLogKeepingSelection();
  void RebuildMemberList();
  void RefreshWindowMenu(int grayedWindow);
  void AddLogRow(const std::string& text);
  void AddMemberRow(const std::string& name);
  void ReadOutSelectedEntry();
  const ChatEntry* SelectedEntry() const;
  bool MoveSelection(int step);
  void SendInput();
  void SaveLog();
  void ToggleDisplayNames();
  void ToggleMessagesOnly();
  void Close();
  void KeepDraft();
  void GiveTextBack(const std::string& chatName, std::string_view text);

  std::string DisplayName(std::string_view handle, int useDisplayNames) const;
  std::string AnnouncedName(std::string_view handle) const { return DisplayName(handle, 1); }
  std::string Partners(int window) const;
  // subject: the chat window's number, for the chat kinds that are summarised by window.
  void Speak(AnnouncementKind kind, std::string_view text, int window = 0) const;

  ChatSessions sessions_;
  DialogSurface* surface_ = nullptr;  // while the window exists
  int currentWindow_ = 1;
  std::string currentChat_;
  int widestLog_ = 0;
  int widestMember_ = 0;
  bool listsRebuilt_ = false;  // ShowChatWindow ran during the current message
  // The review key last pressed, how many entries the log held then, and when.
  struct ReviewPress {
    int key = 0;
    std::size_t entries = 0;
    std::uint32_t tick = 0;
  };
  ReviewPress lastReview_;
};

}  // namespace parlino
