#pragma once

// The texts of the conference dialogs: error boxes (caption "エラー", error icon), the end
// question and the closing announcement.
namespace parlino::conference_errors {

inline constexpr const char* kTooFewParticipants =
    "会議参加者を最低2名選択してください。(Error:CA002)";
inline constexpr const char* kNoParticipants = "会議参加者が選択されていません。(Error:CO004)";
inline constexpr const char* kParticipantInCall = "選択した相手は、現在通話中です。(Error:CO005)";
inline constexpr const char* kUnexpected =
    "原因不明のエラーです。Parlinoを再起動してください。(Error:CO999)";

}  // namespace parlino::conference_errors

namespace parlino::conference_texts {

inline constexpr const char* kEndQuestion = "会議を終了してよろしいですか？";
inline constexpr const char* kEndCaption = "会議終了";
inline constexpr const char* kClosingAnnouncement =
    "会議が終了したので、会議ステータス画面を閉じます";

}  // namespace parlino::conference_texts
