#pragma once

#include <string_view>

// Named objects, timers and texts of the main window that more than one of its files use.
namespace parlino::main_window {

inline constexpr const char* kInstanceMutex = "Mutex:Parlino";
inline constexpr const char* kInstanceProperty = "ParlinoDubleRunningCheck";
inline constexpr const char* kEarlierEditionMutex = "Mutex:Tonebuddy";
inline constexpr const char* kCompanionMutex = "Mutex:Lumivox";

inline constexpr const char* kErrorCaption = "エラー";
inline constexpr const char* kCompanionMissingText =
    "Lumivoxが起動していません。本製品を動作させる為には、Lumivoxが起動している必要があります。"
    "(Error:GE002)";
inline constexpr const char* kSkypeMissingText =
    "Skypeがインストールされていません。Skypeをインストールしてください。(Error:GE001)";
inline constexpr const char* kExitQuestion = "Parlinoを終了してもよろしいですか？";
inline constexpr const char* kExitCaption = "Parlino終了";
inline constexpr const char* kAboutMenuText = "バージョン情報 Parlino(&A)...";
inline constexpr const char* kAttachedText = "Skypeに接続しました";
inline constexpr const char* kAllowConnectionText = "Skypeの画面でParlinoの接続を許可してください";
inline constexpr std::string_view kUnknownPresence = "UNKNOWN";
inline constexpr const char* kLoggedOutText = "Skypeが終了したかユーザがログアウトしました。";
inline constexpr const char* kLoggedOutCaption = "Skype終了";
// Posted by the logout's handling to itself: the box saying Skype is gone is shown once the
// handler that learned of the logout (inside Skype's text, or inside a send) has returned.
inline constexpr unsigned kLoggedOutBoxMessage = 0x8003;
// Posted to itself when Skype's texts came inside a send of a secondary window's own: they are
// handled once that window's handler has returned.
inline constexpr unsigned kTakeUpMessage = 0x8004;
// Posted to itself when a handler of Skype's texts wants a box: shown once it has returned.
inline constexpr unsigned kPostedBoxesMessage = 0x8005;
inline constexpr const char* kManualFileName = "Manual.txt";
inline constexpr const char* kManualFailedText = "オンラインマニュアルを表示できません。";
inline constexpr const char* kSkypeStartFailedText = "Skypeを起動できません。";
inline constexpr const char* kWebPageFailedText =
    "ホームページを表示できません。アドレスが正しくありません。";
inline constexpr const char* kStartupShortcutFailedText =
    "スタートアップに登録できませんでした。スタートアップフォルダに書き込めるか確認してください。";
inline constexpr const char* kStartupShortcutRemoveFailedText =
    "スタートアップの登録を解除できませんでした。";
inline constexpr const char* kSkypeMainWindowClass = "tSkMainForm.UnicodeClass";
// The repeat key (R) before anything was announced.
inline constexpr const char* kNothingToRepeatText = "くり返す読み上げはありません";
// The microphone (Ctrl+M) and the keypad tones.
inline constexpr const char* kMicrophoneOffText = "マイクをオフにしました";
inline constexpr const char* kMicrophoneOnText = "マイクをオンにしました";
inline constexpr const char* kMicrophoneRefusedText = "マイクを切り替えられませんでした";
inline constexpr const char* kMicrophoneNotAttachedText =
    "Skypeに接続していないため、マイクを切り替えられません";
inline constexpr const char* kMicrophoneOffMark = "（マイクオフ）";  // after the call status
inline constexpr const char* kToneRefusedText = "のトーンを送れませんでした";

// WM_SYSCOMMAND: the low four bits of the command are the system's own.
inline constexpr unsigned kSysCommandMask = 0xFFF0;
inline constexpr unsigned kScClose = 0xF060;

// The main window's timers.
namespace timer {
inline constexpr int kCallTime = 1;
inline constexpr int kRediscovery = 2;
inline constexpr int kConferenceRefresh = 3;
inline constexpr int kActiveCallPoll = 4;
inline constexpr int kCompanionCheck = 6;
inline constexpr int kSkypeWindow = 7;
inline constexpr int kRepaint = 8;
inline constexpr int kOnlinePoll = 10;
inline constexpr int kOnlineRefresh = 11;
inline constexpr int kContactViews = 12;  // one refill of the open contact views per burst
inline constexpr int kSpeechPump = 13;    // announcements waiting for their turn, while any wait
inline constexpr int kCallRingingRepeat = 14;  // a call still ringing is announced again
// Conferences ringing in whose participants Skype has not all given (or refused) in time.
inline constexpr int kConferenceAnswersWait = 15;
// One timer per incoming call that waits before its participant count is asked.
inline constexpr int kIncomingCountWaitFirst = 20;
inline constexpr int kIncomingCountWaitSlots = 32;

inline constexpr unsigned kCallTimeMs = 1000;
inline constexpr unsigned kRediscoveryMs = 3000;
inline constexpr unsigned kConferenceRefreshMs = 3000;
inline constexpr unsigned kActiveCallPollMs = 5000;
inline constexpr unsigned kCompanionCheckMs = 5000;
inline constexpr unsigned kSkypeWindowMs = 50;
inline constexpr unsigned kRepaintMs = 2000;
inline constexpr unsigned kOnlinePollMs = 2000;
inline constexpr unsigned kOnlineRefreshMs = 120000;
inline constexpr unsigned kContactViewsMs = 200;
inline constexpr unsigned kSpeechPumpMs = 100;
inline constexpr unsigned kCallRingingRepeatMs = 5000;
inline constexpr unsigned kIncomingCountWaitMs = 1000;
inline constexpr unsigned kConferenceAnswersWaitMs = 3000;
}  // namespace timer

}  // namespace parlino::main_window
