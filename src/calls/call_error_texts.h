#pragma once

// The error boxes of the call commands and the call dialogs (caption "エラー", error icon).
namespace parlino::call_errors {

inline constexpr const char* kCaption = "エラー";
inline constexpr const char* kNoPartner = "電話を掛ける相手を選択してください。(Error:CA001)";
inline constexpr const char* kCallDuringCall =
    "通話中、着信中は他の人に電話を掛けることはできません。(Error:CA003)";
inline constexpr const char* kNoCallToSwitchTo =
    "切り替える通話先の相手を選択してください。(Error:CA004)";
inline constexpr const char* kResumeDuringCall =
    "通話中、着信中は保留解除することはできません。(Error:CA006)";
inline constexpr const char* kConferenceDuringCall =
    "通話中、着信中は会議を開始することはできません。(Error:CO002)";
inline constexpr const char* kNoConference = "会議時以外は開く事ができません。(Error:CO003)";

}  // namespace parlino::call_errors

// The question before a call ringing in is answered while another call is under way (the
// incoming call list and the key that answers from any program).
namespace parlino::call_questions {

inline constexpr const char* kHoldQuestion = "現在の通話を保留にして着信しますか？";
inline constexpr const char* kHoldCaption = "着信確認";

}  // namespace parlino::call_questions
