/*
 * Decides how each type of chat message is logged and words the sentence for chat events.
 * CChatDlg::EntryOf asks EntryKindOf first and calls ChatNoticeText just for notices, while
 * AnnouncementOf uses the same classification to choose what is spoken. Neither function keeps any
 * state.
 */
#include "chat/chat_notice_text.h"

namespace parlino {

// An unknown type is logged as words said, so its body stays readable. A type not named here
// becomes a notice and is not dropped.
ChatEntryKind EntryKindOf(ChatMessageType type) {
  switch (type) {
    case ChatMessageType::kSaid:
    case ChatMessageType::kUnknown:
      return ChatEntryKind::kSaid;
    case ChatMessageType::kEmoted:
      return ChatEntryKind::kEmote;
    case ChatMessageType::kSawMembers:
    case ChatMessageType::kGapInChat:
      return ChatEntryKind::kHidden;
    default:
      return ChatEntryKind::kNotice;
  }
}

std::string ChatNoticeText(ChatMessageType type, std::string_view actor, std::string_view body,
                           std::string_view users) {
  std::string text(actor);
  text += "が";
  // ifNamed continues straight after the names, so it starts with a particle: "A さん、B さん" plus
  // "を追加しました". ifNot has to be a complete phrase by itself.
  const auto withUsers = [&](std::string_view ifNamed, std::string_view ifNot) {
    if (users.empty())
      return std::string(ifNot);
    return std::string(users) + std::string(ifNamed);
  };
  switch (type) {
    case ChatMessageType::kSetTopic:
      if (body.empty())
        return text + "トピックを消しました";
      return text + "トピックを「" + std::string(body) + "」に変更しました";
    case ChatMessageType::kAddedMembers:
      return text + withUsers("を追加しました", "メンバーを追加しました");
    case ChatMessageType::kCreatedChatWith:
      return text + withUsers("とのチャットを作成しました", "チャットを作成しました");
    case ChatMessageType::kLeft:
      return text + "退出しました";
    case ChatMessageType::kKicked:
    case ChatMessageType::kKickBanned:
      return text + withUsers("を退出させました", "メンバーを退出させました");
    case ChatMessageType::kSetRole:
      return text + withUsers("の役割を変更しました", "メンバーの役割を変更しました");
    case ChatMessageType::kSetOptions:
      return text + "チャットの設定を変更しました";
    case ChatMessageType::kSetPicture:
      return text + "チャットの画像を変更しました";
    case ChatMessageType::kSetGuidelines:
      return text + "チャットのガイドラインを変更しました";
    case ChatMessageType::kJoinedAsApplicant:
      return text + "参加を申し込みました";
    case ChatMessageType::kPostedContacts:
      return text + "連絡先を送りました";
    // Catches the notice types without a sentence of their own, matching the default in
    // EntryKindOf.
    default:
      return text + "チャットで操作しました";
  }
}

}  // namespace parlino
