#pragma once

#include <array>
#include <cstddef>

namespace parlino {

// Every kind of announcement Parlino makes. Each can be switched off in "読み上げ設定"; the
// table below gives its caption there, its key in "Parlino.ini" and an example for "試聴(&P)".
enum class AnnouncementKind {
  CallState,         // hold, the partner's hold, end, busy, failure of the shown call
  CallRefused,       // "（名前） からの着信を応答拒否しました。"
  CallRinging,       // "（名前）さんから着信です", repeated while the call rings
  CallConnected,     // a call went in progress
  Conference,        // the conference status window's changes and its end
  ChatMessage,       // a message in a chat window that is not on show
  ChatMessageShown,  // a message in the chat window on show (its text)
  ChatWindowAdded,   // a new chat window was added
  ChatNotice,        // the chat window's own notices (too long, no chat, refused message)
  SearchProgress,    // "検索中です" while a user search runs
  KeyReadout,        // what the user asked for: L N S T O keys, Tab, the chat reading keys
  LoginState,        // logged out of Skype
  PresenceOnline,    // a contact came online (off by default)
  PresenceOffline,   // a contact went offline (off by default)
};

// The order in which announcements give way: a lower value is never queued behind a higher.
enum class AnnouncementPriority {
  Call = 0,      // stops whatever lower is being spoken; never queued, never summarised
  User = 1,      // answers to the user's own keys: spoken at once
  Chat = 2,      // summarised when a burst arrives for one chat window
  Presence = 3,  // summarised when a burst arrives; dropped when it became untrue
};

struct AnnouncementKindInfo {
  AnnouncementKind kind;
  AnnouncementPriority priority;
  const char* iniKey;   // in the section "Speech" of "Parlino.ini", 1 = spoken, 0 = silent
  const char* caption;  // the check box in "読み上げ設定"
  const char* example;  // spoken by "試聴(&P)"
  bool onByDefault;
};

inline constexpr std::size_t kAnnouncementKindCount = 14;

inline constexpr std::array<AnnouncementKindInfo, kAnnouncementKindCount> kAnnouncementKinds{{
    {AnnouncementKind::CallState, AnnouncementPriority::Call, "SpeakCallState",
     "通話の状態（保留、終了、失敗）", "通話が終了しました", true},
    {AnnouncementKind::CallRefused, AnnouncementPriority::Call, "SpeakCallRefused",
     "着信を応答拒否した時", "山田 からの着信を応答拒否しました。", true},
    {AnnouncementKind::CallRinging, AnnouncementPriority::Call, "SpeakCallRinging",
     "着信がある時（鳴っている間くり返す）", "山田さんから着信です", true},
    {AnnouncementKind::CallConnected, AnnouncementPriority::Call, "SpeakCallConnected",
     "通話がつながった時", "山田さんと通話中です", true},
    {AnnouncementKind::Conference, AnnouncementPriority::Call, "SpeakConference",
     "会議の状態と終了", "会議が終了したので、会議ステータス画面を閉じます", true},
    {AnnouncementKind::ChatMessage, AnnouncementPriority::Chat, "SpeakChatMessage",
     "表示していないチャットのメッセージ",
     "山田 さんから、チャット画面1に、メッセージが送られてきました", true},
    {AnnouncementKind::ChatMessageShown, AnnouncementPriority::Chat, "SpeakChatMessageShown",
     "表示中のチャットのメッセージ", "こんにちは", true},
    {AnnouncementKind::ChatWindowAdded, AnnouncementPriority::Chat, "SpeakChatWindowAdded",
     "新しいチャットが始まった時",
     "山田 さんからチャットメッセージがあり、チャット画面1を追加しました", true},
    {AnnouncementKind::ChatNotice, AnnouncementPriority::User, "SpeakChatNotice",
     "チャット画面のお知らせ",
     "メッセージが長すぎるため送信できません。入力した内容は戻してあります。", true},
    {AnnouncementKind::SearchProgress, AnnouncementPriority::User, "SpeakSearchProgress",
     "ユーザー検索の間", "検索中です", true},
    {AnnouncementKind::KeyReadout, AnnouncementPriority::User, "SpeakKeyReadout",
     "キーで読み上げを求めた時", "3人のコンタクトがオンラインです", true},
    {AnnouncementKind::LoginState, AnnouncementPriority::Call, "SpeakLoginState",
     "Skype からログアウトした時", "Skypeが終了したかユーザがログアウトしました。", true},
    {AnnouncementKind::PresenceOnline, AnnouncementPriority::Presence, "SpeakPresenceOnline",
     "コンタクトがオンラインになった時", "山田さんがオンラインになりました", false},
    {AnnouncementKind::PresenceOffline, AnnouncementPriority::Presence, "SpeakPresenceOffline",
     "コンタクトがオフラインになった時", "山田さんがオフラインになりました", false},
}};

constexpr const AnnouncementKindInfo& KindInfo(AnnouncementKind kind) {
  return kAnnouncementKinds[static_cast<std::size_t>(kind)];
}

}  // namespace parlino
