// The chat windows: arriving messages, new windows and the showing of one window.
#include "chat/chat_dlg.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "app/font_set.h"
#include "chat/chat_texts.h"
#include "contacts/contact_names.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino {
namespace {

// The lists scroll sideways as far as their widest row, plus this margin in pixels.
constexpr int kExtentMargin = 3;

}  // namespace

CChatDlg::CChatDlg(Platform& platform, SkypeLink& link, AppSettings& settings, Announcer& announcer)
    : platform_(platform), link_(link), settings_(settings), announcer_(announcer) {}

bool CChatDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  for (int label :
       {IDC_CHAT_LOG_LABEL, IDC_CHAT_ENTRY_LABEL, IDC_CHAT_MEMBERS_LABEL, IDC_CHAT_INPUT_LABEL})
    surface.SetFont(label, font::kLabel);
  surface.SetFont(IDC_CHAT_LOG, font::kLarge);
  surface.SetFont(IDC_CHAT_MEMBERS, font::kLarge);
  surface.SetFont(IDC_CHAT_ENTRY, font::kField);
  surface.SetFont(IDC_CHAT_INPUT, font::kField);
  surface.SetFont(IDC_CHAT_SEND, font::kButton);
  surface.SetFont(mb::kIdCancel, font::kButton);
  surface.SetTextLimit(IDC_CHAT_INPUT, chat_text::kInputLimit);
  surface.Enable(IDC_CHAT_INPUT, false);
  surface.Enable(IDC_CHAT_SEND, false);
  widestLog_ = 0;
  widestMember_ = 0;
  surface.CheckMenuItem(ID_VIEW_USE_DISPLAY_NAMES, settings_.ViewMode == 1);
  surface.CheckMenuItem(ID_CHAT_MESSAGES_ONLY, settings_.onlymessage == 1);
  currentWindow_ = 1;
  currentChat_.clear();

  // Skype may answer inside the send: its chat notice then adds and shows the new window
  // before the lines below run.
  const bool partnerChosen = !pendingPartner.empty();
  if (partnerChosen)
    link_.CreateChat(pendingPartner);
  if (surface_ == nullptr)
    return false;
  if (sessions_.WindowCount() > 0 && currentChat_.empty()) {
    RefreshWindowMenu(0);
    surface.Enable(IDC_CHAT_INPUT, true);
    surface.Enable(IDC_CHAT_SEND, true);
    if (!partnerChosen)
      ShowChatWindow(1);
  }
  return true;
}

void CChatDlg::OnDestroy() {
  KeepDraft();  // closed another way than Close (the program ending, the owner going)
  surface_ = nullptr;
  currentChat_.clear();
}

// The input holds the draft of the chat on show; it goes back to that chat's record whenever
// another chat comes on show or the window closes.
void CChatDlg::KeepDraft() {
  if (surface_ != nullptr && !currentChat_.empty())
    sessions_.Record(currentChat_).draft = surface_->Text(IDC_CHAT_INPUT);
}

int CChatDlg::WindowCount() const {
  return sessions_.WindowCount();
}

void CChatDlg::Speak(AnnouncementKind kind, std::string_view text, int window) const {
  announcer_.Announce({kind, std::string(text), window != 0 ? std::to_string(window) : ""});
}

std::string CChatDlg::DisplayName(std::string_view handle, int useDisplayNames) const {
  return ContactDisplayName(link_, std::string(handle), useDisplayNames);
}

void CChatDlg::ChatMessageArrived(const ChatMessage& message, bool windowOpen) {
  const std::optional<ChatEntry> made = EntryOf(message);
  if (!made)
    return;
  ChatEntry entry = *made;
  const std::string shown = entry.Text();
  const std::string row = entry.Row();
  const std::string spokenAlone = entry.message;
  const bool newMember =
      sessions_.AppendMessage(message.chatName, entry, message.sender, link_.currentUserHandle);
  const bool membersChanged = ApplyMemberChange(message);
  const bool open = windowOpen && surface_ != nullptr;

  listsRebuilt_ = false;
  if (sessions_.WindowOf(message.chatName) == 0)
    AddChatWindow(message.chatName, IsOwn(message.sender) ? "" : message.sender, open, false);

  if (open && surface_ != nullptr && IsOnShow(message.chatName)) {
    if (!listsRebuilt_) {
      AddLogRow(row);
      if (membersChanged) {
        RebuildMemberList();
      } else if (newMember) {
        AddMemberRow(DisplayName(message.sender, settings_.ViewMode));
      }
    }
    if (newMember || membersChanged)
      RefreshWindowMenu(currentWindow_);
    // The new entry is the one selected, and the detail field shows it whole.
    surface_->ListBoxSelect(IDC_CHAT_LOG, surface_->ListBoxCount(IDC_CHAT_LOG) - 1);
    surface_->SetText(IDC_CHAT_ENTRY, shown);
    if (BodiesHidden()) {
      Speak(AnnouncementKind::ChatMessageShown, AnnouncementOf(message, entry, currentWindow_),
            currentWindow_);
      return;
    }
    Speak(AnnouncementKind::ChatMessageShown, settings_.onlymessage == 1 ? spokenAlone : shown,
          currentWindow_);
    return;
  }
  const int window = sessions_.Record(message.chatName).windowNumber;
  Speak(AnnouncementKind::ChatMessage, AnnouncementOf(message, entry, window), window);
}

// Twenty windows exist: the chat keeps its record, and the user hears so once.
void CChatDlg::SayWindowLimitOnce(std::string_view chatName) {
  ChatRecord& record = sessions_.Record(chatName);
  if (record.refusalSpoken)
    return;
  record.refusalSpoken = true;
  Speak(AnnouncementKind::ChatNotice, chat_text::WindowLimit(ChatSessions::kMaxWindows));
}

bool CChatDlg::BodiesHidden() const {
  return announcer_.Choices().bodiesHiddenWhenLocked && platform_.system.SessionLocked();
}

bool CChatDlg::IsOwn(std::string_view handle) const {
  return !handle.empty() && handle == link_.currentUserHandle;
}

bool CChatDlg::IsOnShow(std::string_view chatName) const {
  return surface_ != nullptr && !currentChat_.empty() &&
         SameNameIgnoringAsciiCase(chatName, currentChat_);
}

void CChatDlg::AddChatWindow(std::string_view chatName, std::string_view partner, bool announce,
                             bool switchTo) {
  const std::string member(partner);
  const bool open = surface_ != nullptr;

  const ChatSessions::Allocation allocation = sessions_.AllocateWindow(chatName);
  if (allocation.window == 0) {
    SayWindowLimitOnce(chatName);
    return;
  }
  if (!allocation.created) {
    if (open && switchTo)
      ShowChatWindow(allocation.window);
    return;
  }
  sessions_.AddMember(chatName, member, link_.currentUserHandle);
  if (announce) {
    Speak(AnnouncementKind::ChatWindowAdded,
          member.empty() ? chat_text::WindowAddedWithoutName(allocation.window)
                         : chat_text::WindowAdded(AnnouncedName(member), allocation.window),
          allocation.window);
  }
  if (!announce || !open)
    return;
  if (switchTo || currentChat_.empty()) {
    ShowChatWindow(switchTo ? allocation.window : currentWindow_);
  } else {
    RefreshWindowMenu(currentWindow_);
  }
}

// The answer to the user's own CHAT CREATE shows its chat, new or not: the user asked for it.
// Skype also reports chats on its own (a chat opened in its window, or opened again): such a
// notice never takes the window away from the chat on show, where a reply may be being typed.
void CChatDlg::ChatDialogReported(std::string_view chatName, std::string_view partnerAsked) {
  if (partnerAsked.empty()) {
    if (sessions_.WindowOf(chatName) == 0)
      AddChatWindow(chatName, "", true, false);
    return;
  }
  pendingPartner.clear();
  const ChatSessions::Allocation allocation = sessions_.AllocateWindow(chatName);
  if (allocation.window == 0) {
    SayWindowLimitOnce(chatName);
    return;
  }
  if (allocation.created) {
    sessions_.AddMember(chatName, partnerAsked, link_.currentUserHandle);
    Speak(AnnouncementKind::ChatWindowAdded,
          chat_text::WindowOpened(AnnouncedName(partnerAsked), allocation.window),
          allocation.window);
  }
  if (surface_ != nullptr)
    ShowChatWindow(allocation.window);
}

void CChatDlg::ChatCreateRefused(std::string_view partner, std::string_view reason) {
  if (partner == pendingPartner)
    pendingPartner.clear();
  Speak(AnnouncementKind::ChatNotice, chat_text::CreateRefused(AnnouncedName(partner), reason));
  // The window opened for the chat that did not come: it shows the first chat there is.
  if (surface_ != nullptr && currentChat_.empty() && sessions_.WindowCount() > 0)
    ShowChatWindow(1);
}

void CChatDlg::ShowChatWindow(int window) {
  if (surface_ == nullptr || window < 1 || window > sessions_.WindowCount())
    return;
  DialogSurface& surface = *surface_;
  KeepDraft();
  currentWindow_ = window;
  surface.Enable(IDC_CHAT_INPUT, true);
  surface.Enable(IDC_CHAT_SEND, true);
  surface.SetCaption(chat_text::WindowCaption(window));
  RefreshWindowMenu(window);
  currentChat_ = sessions_.ChatNameOf(window);
  ChatRecord& record = sessions_.Record(currentChat_);
  surface.SetText(IDC_CHAT_INPUT, std::exchange(record.draft, {}));

  std::vector<std::string> rows;
  rows.reserve(record.entries.size());
  for (const ChatEntry& entry : record.entries)
    rows.push_back(entry.Row());
  widestLog_ = surface.ListBoxSetRows(IDC_CHAT_LOG, rows);
  surface.ListBoxSetHorizontalExtent(IDC_CHAT_LOG, widestLog_ + kExtentMargin);
  // The newest entry is selected, so that the log shows where it is, and shown whole.
  surface.ListBoxSelect(IDC_CHAT_LOG, static_cast<int>(rows.size()) - 1);
  surface.SetText(IDC_CHAT_ENTRY, record.entries.empty() ? "" : record.entries.back().Text());

  rows.clear();
  for (const std::string& name : record.chatMembers)
    rows.push_back(DisplayName(name, settings_.ViewMode));
  widestMember_ = surface.ListBoxSetRows(IDC_CHAT_MEMBERS, rows);
  surface.ListBoxSetHorizontalExtent(IDC_CHAT_MEMBERS, widestMember_ + kExtentMargin);

  surface.SetFocus(IDC_CHAT_INPUT);
  listsRebuilt_ = true;
}

// Who window k's chat is with, as the log names them: "佐藤 花子、鈴木 一郎".
std::string CChatDlg::Partners(int window) const {
  std::string names;
  if (const ChatRecord* record = sessions_.FindRecord(sessions_.ChatNameOf(window))) {
    for (const std::string& member : record->chatMembers)
      names += (names.empty() ? "" : "、") + AnnouncedName(member);
  }
  return names;
}

// One item per window, all enabled but the one on show (grayedWindow; 0 for none).
void CChatDlg::RefreshWindowMenu(int grayedWindow) {
  if (surface_ == nullptr)
    return;
  std::vector<DialogSurface::MenuCommand> items;
  for (int k = 1; k <= sessions_.WindowCount(); ++k)
    items.push_back({ID_CHAT_WINDOW_BASE + k, chat_text::WindowMenuItem(k, Partners(k))});
  surface_->SetPopupItems(chat_text::kWindowPopupIndex, items);
  if (grayedWindow != 0)
    surface_->EnableMenuItem(ID_CHAT_WINDOW_BASE + grayedWindow, false);
}

void CChatDlg::AddLogRow(const std::string& text) {
  surface_->ListBoxAdd(IDC_CHAT_LOG, text);
  const int width = surface_->TextWidth(IDC_CHAT_LOG, text);
  if (width > widestLog_) {
    widestLog_ = width;
    surface_->ListBoxSetHorizontalExtent(IDC_CHAT_LOG, width + kExtentMargin);
  }
}

void CChatDlg::AddMemberRow(const std::string& name) {
  surface_->ListBoxAdd(IDC_CHAT_MEMBERS, name);
  const int width = surface_->TextWidth(IDC_CHAT_MEMBERS, name);
  if (width > widestMember_) {
    widestMember_ = width;
    surface_->ListBoxSetHorizontalExtent(IDC_CHAT_MEMBERS, width + kExtentMargin);
  }
}

// The text goes back where it was typed: into the input when its chat is on show (before what
// was typed since), else into the chat's draft. Nothing is lost when Skype says no.
void CChatDlg::ChatMessageRefused(std::string_view chatName, std::string_view text,
                                  std::string_view reason) {
  const std::string chat(chatName);
  GiveTextBack(chat, text);
  const int window = sessions_.WindowOf(chat);
  Speak(AnnouncementKind::ChatNotice, chat_text::MessageRefused(window, reason));
}

void CChatDlg::GiveTextBack(const std::string& chatName, std::string_view text) {
  const bool onShow = surface_ != nullptr && !currentChat_.empty() &&
                      SameNameIgnoringAsciiCase(chatName, currentChat_);
  std::string typedSince =
      onShow ? surface_->Text(IDC_CHAT_INPUT) : sessions_.Record(chatName).draft;
  std::string back(text);
  if (!typedSince.empty())
    back += "\r\n" + typedSince;
  if (onShow) {
    surface_->SetText(IDC_CHAT_INPUT, back);
  } else {
    sessions_.Record(chatName).draft = std::move(back);
  }
}

}  // namespace parlino
