// The chat message chain: a message notice (sent or received) is completed one property at a
// time (chat name, sender, time, body) and then handed to the chat component whole. And the two
// menu commands that open the chat window.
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

// 1702, 1703: a chain begins. Only chains begun here collect properties below, so property
// notices of other messages (edits, messages begun before the attach) are left alone.
void CMainDlg::OnMessageSentOrReceived(const SkypeEvent& event) {
  chatMessages[event.callId] = ChatMessageInfo{};
  link_->RequestMessageChatName(event.callId);
}

// 1704
void CMainDlg::OnMessageChatName(const SkypeEvent& event) {
  const auto it = chatMessages.find(event.callId);
  if (it == chatMessages.end())
    return;
  it->second.chatName = event.value;
  link_->RequestMessageSender(event.callId);
}

// 1705
void CMainDlg::OnMessageFrom(const SkypeEvent& event) {
  const auto it = chatMessages.find(event.callId);
  if (it == chatMessages.end())
    return;
  it->second.fromHandle = event.value;
  link_->RequestMessageTimestamp(event.callId);
}

// 1706
void CMainDlg::OnMessageTimestamp(const SkypeEvent& event) {
  const auto it = chatMessages.find(event.callId);
  if (it == chatMessages.end())
    return;
  it->second.timestamp = reply_text::LeadingInt(event.value);
  link_->RequestMessageBody(event.callId);
}

// 1707: the message is complete when its chain gave it a chat and a sender; either way the chain
// ends here.
void CMainDlg::OnMessageBody(const SkypeEvent& event) {
  const auto it = chatMessages.find(event.callId);
  if (it == chatMessages.end())
    return;
  const ChatMessageInfo info = std::move(it->second);
  chatMessages.erase(it);
  if (info.chatName.empty() || info.fromHandle.empty())
    return;
  ChatMessageSink& chat = *dialogs_.chat;
  chat.ChatMessageArrived({info.chatName, info.fromHandle, info.timestamp, event.value},
                          WindowExists(dialogs_.chat.get()));
  // Speaking may have let anything happen: the window and the dialogs may be gone.
  if (surface_ != nullptr && dialogs_.chat && dialogs_.chat->WindowCount() >= 1)
    surface_->EnableMenuItem(ID_CHAT_OPEN, true);
}

// 1710: Skype refused a message the chat window sent; its text goes back to its chat.
void CMainDlg::OnChatMessageRefused(const SkypeEvent& event) {
  if (dialogs_.chat)
    dialogs_.chat->ChatMessageRefused(event.callId, event.value,
                                      link_->lastErrorCode + " " + link_->lastErrorText);
}

// 1711: Skype refused a property of a message; its other properties will not be asked for, so
// its chain ends here.
void CMainDlg::OnChatMessageQueryRefused(const SkypeEvent& event) {
  chatMessages.erase(event.callId);
}

// 32919: the partner picker, in its chat mode, chooses whom to chat with.
void CMainDlg::ChooseChatPartner() {
  if (const std::optional<std::string> partner = PickChatPartner())
    OpenChatWindow(*partner);
}

// The partner picker in its chat mode: the chosen Skype name, or nullopt when the user closed
// it (or the program ended while it was open).
std::optional<std::string> CMainDlg::PickChatPartner() {
  return PickContact(CCallDlg::kChatPartner);
}

// 32918 with no partner, or after a choice: shows the chat window modally. The window's own
// display-name option is mirrored into this window's menu when it returns.
void CMainDlg::OpenChatWindow(const std::string& partner) {
  if (!dialogs_.chat || surface_ == nullptr)
    return;
  dialogs_.chat->pendingPartner = partner;
  RunWindowKeptOpen(*dialogs_.chat);
  if (surface_ != nullptr && settings_)
    surface_->CheckMenuItem(ID_VIEW_USE_DISPLAY_NAMES, settings_->ViewMode == 1);
}

}  // namespace parlino
