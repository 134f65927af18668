// The chat message chain: a message notice (sent or received, or a message Skype lists as missed)
// is completed one property at a time (chat name, sender, time, body, type, and the users a
// member event names) and then handed to the chat component whole. And the two menu commands
// that open the chat window.
#include "chat/chat_message_sink.h"
#include "mainwindow/main_dlg.h"
#include "skype/message_type.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino {

// 1701: Skype opened a chat; the chat dialog, when shown, shows it when the user asked for it
// (the event names the partner asked for) and otherwise only adds a window for a new chat.
void CMainDlg::OnChatDialog(const SkypeEvent& event) {
  if (WindowExists(dialogs_.chat.get()))
    dialogs_.chat->ChatDialogReported(event.callId, event.subject);
}

// 1718: Skype would not open the chat the user asked for.
void CMainDlg::OnChatCreateRefused(const SkypeEvent& event) {
  if (dialogs_.chat)
    dialogs_.chat->ChatCreateRefused(event.subject,
                                     link_->lastErrorCode + " " + link_->lastErrorText);
}

// 1702, 1703: a chain begins. Only chains begun here (or from the missed messages) collect
// properties below, so property notices of other messages are left alone.
void CMainDlg::OnMessageSentOrReceived(const SkypeEvent& event) {
  BeginMessageChain(event.callId);
}

// Skype repeats its notices, and a message it announced may be listed as missed as well: each
// message is asked about and handed on once.
void CMainDlg::BeginMessageChain(const std::string& messageId) {
  if (book_.Chats().Begin(messageId))
    link_->RequestMessageChatName(messageId);
}

// 1704
void CMainDlg::OnMessageChatName(const SkypeEvent& event) {
  if (book_.Chats().RecordChatName(event.callId, event.value))
    link_->RequestMessageSender(event.callId);
}

// 1705
void CMainDlg::OnMessageFrom(const SkypeEvent& event) {
  if (book_.Chats().RecordSender(event.callId, event.value))
    link_->RequestMessageTimestamp(event.callId);
}

// 1706
void CMainDlg::OnMessageTimestamp(const SkypeEvent& event) {
  if (book_.Chats().RecordTimestamp(event.callId, reply_text::LeadingInt(event.value)))
    link_->RequestMessageBody(event.callId);
}

// 1707: the body; then what the message is. A body that no chain asked for is the new text of
// a message just edited.
void CMainDlg::OnMessageBody(const SkypeEvent& event) {
  if (book_.Chats().RecordBody(event.callId, event.value)) {
    link_->RequestMessageType(event.callId);
    return;
  }
  if (!dialogs_.chat)
    return;
  if (const std::optional<std::string> editor = book_.Chats().TakeEdit(event.callId))
    dialogs_.chat->ChatMessageEdited(event.callId, event.value, *editor,
                                     WindowExists(dialogs_.chat.get()));
}

// 1715: a member event names its users; anything else is complete.
void CMainDlg::OnMessageType(const SkypeEvent& event) {
  const ChatMessageType type = ParseChatMessageType(reply_text::FirstWord(event.value));
  switch (book_.Chats().RecordType(event.callId, type)) {
    case ChatChains::AfterType::kNothing:
      break;
    case ChatChains::AfterType::kAskUsers:
      link_->RequestMessageUsers(event.callId);
      break;
    case ChatChains::AfterType::kComplete:
      DeliverChatMessage(book_.Chats().Finish(event.callId));
      break;
  }
}

// 1716
void CMainDlg::OnMessageUsers(const SkypeEvent& event) {
  DeliverChatMessage(book_.Chats().FinishWithUsers(event.callId, event.value));
}

void CMainDlg::DeliverChatMessage(std::optional<ChatMessage> message) {
  if (!message || !dialogs_.chat)
    return;
  ChatMessageSink& chat = *dialogs_.chat;
  chat.ChatMessageArrived(*message, WindowExists(dialogs_.chat.get()));
  // Speaking may have let anything happen: the window and the dialogs may be gone.
  if (surface_ != nullptr && dialogs_.chat && dialogs_.chat->WindowCount() >= 1)
    surface_->EnableMenuItem(ID_CHAT_OPEN, true);
}

// 1717: Skype tells who edited a message; the new body follows. Only a message that was handed
// on can be edited in the log.
void CMainDlg::OnMessageEdited(const SkypeEvent& event) {
  book_.Chats().NoteEdit(event.callId, event.value);
}

// 1712: something happened in a chat, perhaps a message Skype did not announce.
void CMainDlg::OnChatActivity() {
  SearchMissedMessages();
}

// One search at a time: activity that comes while one is out asks once more after its answer.
void CMainDlg::SearchMissedMessages() {
  if (!link_ || link_->skypeWindow == 0)
    return;
  if (book_.Chats().MaySearch(link_->missedMessagesSearchPending != 0))
    link_->SearchMissedMessages();
}

// A new Skype, or the same after a logout: it may know the search, and nothing asked of the
// Skype before is still on its way.
void CMainDlg::SearchMissedMessagesAfterAttach() {
  book_.Chats().Attached();
  link_->missedMessagesSearchPending = 0;
  SearchMissedMessages();
}

// 1713: every message listed that was neither announced nor handled yet gets its chain.
void CMainDlg::OnMissedMessages(const SkypeEvent& event) {
  for (const std::string& id : reply_text::SplitList(event.value))
    BeginMessageChain(id);
  if (link_ && book_.Chats().SearchAgain())
    SearchMissedMessages();
}

// 1714: an older Skype; it announces every message itself.
void CMainDlg::OnMissedMessagesRefused() {
  book_.Chats().SearchRefused();
}

// 1710: Skype refused a message the chat window sent; its text goes back to its chat.
void CMainDlg::OnChatMessageRefused(const SkypeEvent& event) {
  if (dialogs_.chat)
    dialogs_.chat->ChatMessageRefused(event.callId, event.value,
                                      link_->lastErrorCode + " " + link_->lastErrorText);
}

// 1711: Skype refused a property of a message. Once its body is known, the message is handed on
// with what is known (a Skype that does not know TYPE or USERS); before, its chain ends here.
void CMainDlg::OnChatMessageQueryRefused(const SkypeEvent& event) {
  DeliverChatMessage(book_.Chats().PropertyRefused(event.callId));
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
  RunModalWindow(*dialogs_.chat);
  if (surface_ != nullptr && settings_)
    surface_->CheckMenuItem(ID_VIEW_USE_DISPLAY_NAMES, settings_->ViewMode == 1);
}

}  // namespace parlino
