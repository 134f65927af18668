// What a chat message is, as the chat windows log and announce it: words said, an emote, one
// of the chat's events (a topic set, members added or leaving), the user's own message; and a
// message edited after it was logged.
#include <string>

#include "app/app_settings.h"
#include "chat/chat_dlg.h"
#include "chat/chat_notice_text.h"
#include "chat/chat_texts.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino {

// The time text is fixed when the entry is made: a message logged today keeps its bare "hh:mm:ss"
// after midnight. The speaker goes through AnnouncedName, so the header does not depend on
// settings_.ViewMode, which governs the member list.
std::optional<ChatEntry> CChatDlg::EntryOf(const ChatMessage& message) const {
  SystemServices& system = platform_.system;
  const std::string time = ChatTimeText(system.ToLocalTime(message.timestamp), system.Now());
  const std::string speaker = AnnouncedName(message.sender);
  switch (EntryKindOf(message.type)) {
    case ChatEntryKind::kHidden:
      return std::nullopt;
    case ChatEntryKind::kSaid:
      // Words and emotes with an empty body are not logged. A notice is, since its sentence comes
      // from the type.
      if (message.body.empty())
        return std::nullopt;
      return ChatEntry{ChatEntryHeader(speaker, time), message.body, message.id};
    case ChatEntryKind::kEmote:
      if (message.body.empty())
        return std::nullopt;
      return ChatEntry{speaker + "の動作:" + time, message.body, message.id};
    case ChatEntryKind::kNotice:
      break;
  }
  std::string users;
  // The separator goes before each name but the first, so two users give "A さん、B さん". With no
  // users the string stays empty, and ChatNoticeText then picks its wording without names.
  for (const std::string& user : message.users) {
    if (!users.empty())
      users += "、";
    users += chat_text::Actor(AnnouncedName(user), IsOwn(user));
  }
  return ChatEntry{std::string(chat_text::kNoticeSpeaker) + ":" + time,
                   ChatNoticeText(message.type, chat_text::Actor(speaker, IsOwn(message.sender)),
                                  message.body, users),
                   message.id};
}

bool CChatDlg::ApplyMemberChange(const ChatMessage& message) {
  bool changed = false;
  switch (message.type) {
    case ChatMessageType::kAddedMembers:
    case ChatMessageType::kCreatedChatWith:
      // The call stands left of ||, so it runs for every user. With changed first,
      // short-circuiting would skip everyone after the first one added.
      for (const std::string& user : message.users)
        changed = sessions_.AddMember(message.chatName, user, link_.currentUserHandle) || changed;
      break;
    // Someone leaving is the sender of the message. In the two kick types the sender is the one
    // who acted, and those to remove are in users.
    case ChatMessageType::kLeft:
      changed = sessions_.RemoveMember(message.chatName, message.sender);
      break;
    case ChatMessageType::kKicked:
    case ChatMessageType::kKickBanned:
      for (const std::string& user : message.users)
        changed = sessions_.RemoveMember(message.chatName, user) || changed;
      break;
    default:
      break;
  }
  return changed;
}

// Window 0 stands for a chat without a window and selects the wording that names none. Notices are
// tested first, so the user's own events are also spoken as their full sentence. For words and
// emotes only the speaker and the window are given, not the body.
std::string CChatDlg::AnnouncementOf(const ChatMessage& message, const ChatEntry& entry,
                                     int window) const {
  if (EntryKindOf(message.type) == ChatEntryKind::kNotice) {
    return window != 0 ? chat_text::NoticeInWindow(window, entry.message) : entry.message;
  }
  if (IsOwn(message.sender)) {
    return window != 0 ? chat_text::OwnMessageInWindow(window)
                       : std::string(chat_text::kOwnMessageWithoutWindow);
  }
  const std::string speaker = AnnouncedName(message.sender);
  return window != 0 ? chat_text::MessageInWindow(speaker, window)
                     : chat_text::MessageWithoutWindow(speaker);
}

// The old text gives way to the new one; the header says it was edited. An empty body is how
// Skype tells that the message was removed.
void CChatDlg::ChatMessageEdited(std::string_view messageId, std::string_view body,
                                 std::string_view editor, bool windowOpen) {
  const std::optional<ChatSessions::EntryPlace> place = sessions_.FindEntry(messageId);
  if (!place)
    return;
  ChatRecord& record = sessions_.Record(place->chatName);
  if (place->row >= record.entries.size())
    return;
  ChatEntry& entry = record.entries[place->row];
  const std::string newText =
      body.empty() ? std::string(chat_text::kDeletedText) : std::string(body);
  if (entry.message == newText)
    return;  // told again
  entry.message = newText;
  // The mark is added once, however many times the message is edited.
  if (!entry.header.ends_with(chat_text::kEditedMark))
    entry.header += chat_text::kEditedMark;
  const std::string who = chat_text::Actor(
      editor.empty() ? std::string(chat_text::kSomeMember) : AnnouncedName(editor), IsOwn(editor));
  if (windowOpen && IsOnShow(place->chatName)) {
    RebuildLogKeepingSelection();
    // The list already shows the new text at this point; only the speech is cut down to who edited
    // and in which window.
    if (BodiesHidden()) {
      Speak(AnnouncementKind::ChatMessageShown, chat_text::MessageEdited(who, currentWindow_),
            currentWindow_);
      return;
    }
    Speak(AnnouncementKind::ChatMessageShown, chat_text::MessageEditedHere(who) + newText,
          currentWindow_);
    return;
  }
  // This path also serves a chat on show whose dialog is closed. The new text is stored but not
  // spoken.
  Speak(AnnouncementKind::ChatMessage, chat_text::MessageEdited(who, record.windowNumber),
        record.windowNumber);
}

// Uses surface_ without a check, so it may run only while the window exists. Entries are edited in
// place and keep their order, so the same row number still means the same message after the rows
// are replaced.
void CChatDlg::RebuildLogKeepingSelection() {
  const int selected = surface_->ListBoxSelection(IDC_CHAT_LOG);
  std::vector<std::string> rows;
  for (const ChatEntry& entry : sessions_.Record(currentChat_).entries)
    rows.push_back(entry.Row());
  const int widest = surface_->ListBoxSetRows(IDC_CHAT_LOG, rows);
  // The extent only grows here: after a widest row of 300 it is 303, and a later 280 leaves it so.
  if (widest > widestLog_) {
    widestLog_ = widest;
    surface_->ListBoxSetHorizontalExtent(IDC_CHAT_LOG, widest + 3);
  }
  if (selected >= 0)
    surface_->ListBoxSelect(IDC_CHAT_LOG, selected);
}

}  // namespace parlino
