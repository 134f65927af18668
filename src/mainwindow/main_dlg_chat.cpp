// The chat message chain: a message notice (sent or received) is completed one property at a
// time (chat name, sender, time, body) and then handed to the chat component whole.
#include "chat/chat_message_sink.h"
#include "mainwindow/main_dlg.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino {

// 1701: Skype opened a chat; the chat dialog, when shown, adds a window for it.
void CMainDlg::OnChatDialog(const SkypeEvent& event) {
  if (WindowExists(dialogs_.chat.get()))
    dialogs_.chat->AddChatWindow(event.callId, "", true, true);
}

// 1702, 1703
void CMainDlg::OnMessageSentOrReceived(const SkypeEvent& event) {
  link_->RequestMessageChatName(event.callId);
}

// 1704
void CMainDlg::OnMessageChatName(const SkypeEvent& event) {
  chatMessages[event.callId].chatName = event.value;
  link_->RequestMessageSender(event.callId);
}

// 1705
void CMainDlg::OnMessageFrom(const SkypeEvent& event) {
  chatMessages[event.callId].fromHandle = event.value;
  link_->RequestMessageTimestamp(event.callId);
}

// 1706
void CMainDlg::OnMessageTimestamp(const SkypeEvent& event) {
  chatMessages[event.callId].timestamp = reply_text::LeadingInt(event.value);
  link_->RequestMessageBody(event.callId);
}

// 1707: the message is complete.
void CMainDlg::OnMessageBody(const SkypeEvent& event) {
  const ChatMessageInfo& info = chatMessages[event.callId];
  ChatMessageSink& chat = *dialogs_.chat;
  chat.ChatMessageArrived({info.chatName, info.fromHandle, info.timestamp, event.value},
                          WindowExists(dialogs_.chat.get()));
  if (chat.WindowCount() >= 1)
    surface_->EnableMenuItem(ID_CHAT_OPEN, true);
}

}  // namespace parlino
