#pragma once

#include <string>
#include <string_view>

// The chat window's own texts and the few numbers its texts and menu depend on.
namespace parlino::chat_text {

inline constexpr int kInputLimit = 256;      // characters of the message input
inline constexpr int kWindowPopupIndex = 1;  // "チャット画面(&R)" in the menu bar
inline constexpr const char* kAppTitle = "Parlino";

inline constexpr const char* kNoLog = "チャットログがありません";
inline constexpr const char* kSaveFailed = "チャットログの保存に失敗しました";
inline constexpr const char* kSaveTitle = "チャットログファイル名の指定";
inline constexpr const char* kSaveFilter = "テキストファイル(*.txt)|*.txt|All Files (*.*)|*.*||";
inline constexpr const char* kSaveExtension = "txt";
inline constexpr const char* kNotAttached =
    "Skypeに接続していないため、メッセージを送信できません。入力した内容はそのまま残っています。";
inline constexpr const char* kNoChat =
    "チャットがまだ開かれていないため、メッセージを送信できません。入力した内容はそのまま残っていま"
    "す。";

inline constexpr const char* kTooLong =
    "メッセージが長すぎるため送信できません。入力した内容は戻してあります。";

inline std::string Format(const char* pattern, std::string_view name, int number) {
  std::string out;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += name;
      ++p;
    } else if (p[0] == '%' && p[1] == 'd') {
      out += std::to_string(number);
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// text, then Skype's reason for a refusal in brackets when it gave one.
inline std::string WithReason(std::string text, std::string_view reason) {
  if (reason.find_first_not_of(' ') != std::string_view::npos) {
    text += "（";
    text += reason;
    text += "）";
  }
  return text;
}

inline std::string WindowCaption(int window) {
  return Format("Parlino - チャット画面%d", {}, window);
}
// Each window item has its access key, so that the keyboard reaches every window: 1 to 9 and 0
// for windows 1 to 10, A to J for windows 11 to 20. After it, who the chat is with (written by
// others: an "&" in a name is shown, never taken for an access key).
inline std::string WindowMenuItem(int window, std::string_view partners = {}) {
  const char key = window <= 9    ? static_cast<char>('0' + window)
                   : window == 10 ? '0'
                                  : static_cast<char>('A' + (window - 11));
  std::string item = Format("チャット%d(&", {}, window) + key + ") ";
  for (const char c : partners)
    item += c == '&' ? std::string("&&") : std::string(1, c);
  return item;
}
inline std::string MessageInWindow(std::string_view sender, int window) {
  return Format("%s さんから、チャット画面%dに、メッセージが送られてきました", sender, window);
}
// A chat that got no window (twenty exist) is announced without a number.
inline std::string MessageWithoutWindow(std::string_view sender) {
  return Format("%s さんから、メッセージが送られてきました", sender, 0);
}
inline std::string WindowAdded(std::string_view partner, int window) {
  return Format("%s さんからチャットメッセージがあり、チャット画面%dを追加しました", partner,
                window);
}
// The chat the user asked for (a partner chosen) got its window.
inline std::string WindowOpened(std::string_view partner, int window) {
  return Format("%s さんとのチャット画面%dを開きました", partner, window);
}
// Skype would not open the chat the user asked for (reason: its code and text).
inline std::string CreateRefused(std::string_view partner, std::string_view reason) {
  return WithReason(Format("%s さんとのチャットを開けませんでした", partner, 0), reason) + "。";
}
// The user's own message (sent from another device, or come back late) in a chat not on show.
inline std::string OwnMessageInWindow(int window) {
  return Format("チャット画面%dに、自分のメッセージが記録されました", {}, window);
}
inline constexpr const char* kOwnMessageWithoutWindow = "自分のメッセージが記録されました";
// A chat event (a topic set, members added or leaving) in a chat not on show.
inline std::string NoticeInWindow(int window, std::string_view notice) {
  return Format("チャット画面%dで、", {}, window) + std::string(notice);
}
// actor: "<name> さん" or "自分" (Actor below).
inline std::string MessageEdited(std::string_view actor, int window) {
  return Format("%sが、チャット画面%dのメッセージを編集しました", actor, window);
}
inline std::string MessageEditedHere(std::string_view actor) {
  return Format("%sがメッセージを編集しました。", actor, 0);
}
inline constexpr const char* kEditedMark = "（編集済み）";
inline constexpr const char* kDeletedText = "（このメッセージは削除されました）";
inline constexpr const char* kNoticeSpeaker = "お知らせ";
inline constexpr const char* kOwnName = "自分";
inline constexpr const char* kSomeMember = "メンバー";  // an edit Skype names nobody for
// Who does something in a chat event: "<name> さん", or the user.
inline std::string Actor(std::string_view name, bool own) {
  return own ? std::string(kOwnName) : std::string(name) + " さん";
}
// Skype opened a chat that nobody is known for.
inline std::string WindowAddedWithoutName(int window) {
  return Format("チャット画面%dを追加しました", {}, window);
}
// Skype refused a message (reason: its code and text); the text is back in its chat's input.
inline std::string MessageRefused(int window, std::string_view reason) {
  std::string text = window != 0 ? Format("チャット画面%dのメッセージは", {}, window)
                                 : std::string("メッセージは");
  text += "Skypeに送信を断られました";
  return WithReason(std::move(text), reason) + "。入力した内容は戻してあります。";
}
inline std::string WindowLimit(int windows) {
  return Format("チャット画面は最大%d個までです。", {}, windows);
}
// Alt+digit asked for an entry further back than the log goes.
inline std::string FewerEntries(int count) {
  return count == 0 ? std::string("メッセージはまだありません")
                    : Format("メッセージは%d件だけです", {}, count);
}
inline constexpr const char* kCopied = "コピーしました";
inline constexpr const char* kCopyFailed = "コピーできませんでした";
inline std::string CharactersReplaced(std::size_t count) {
  return Format("シフトJISで保存できない文字が%d個あったため、「?」に置き換えて保存しました。", {},
                static_cast<int>(count));
}

}  // namespace parlino::chat_text
