#pragma once

#include "resource.h"

// Captions the program gives controls while it runs, beside the ones the templates give them.
// The windows set them from here, and the accessibility check holds every one of them against
// the window's other controls and its menu bar, as it does the templates' captions.
//
// The keys of a menu bar's popups are the ones every Windows user knows (ファイル F, 操作 C,
// 設定 S, ヘルプ H): no button or field of the window takes them, so that Alt+F opens the File
// menu and never ends a call.
namespace parlino::captions {

// The main window's call button: start and end forms, for a call and for a conference.
inline constexpr const char* kCallStart = "通話開始(&G)";
inline constexpr const char* kCallEnd = "通話終了(&E)";
inline constexpr const char* kConferenceStart = "会議開始(&G)";
inline constexpr const char* kConferenceEnd = "会議終了(&E)";
// The main window's hold button.
inline constexpr const char* kHold = "保留(&O)";
inline constexpr const char* kResume = "保留解除(&I)";
// The main window's video button.
inline constexpr const char* kVideoStart = "ビデオ開始(&V)";
inline constexpr const char* kVideoStop = "ビデオ停止(&X)";

struct RuntimeCaption {
  int dialogId;
  int controlId;
  const char* caption;
};

// Every caption a control can take besides its template's (which may be one of them too).
inline constexpr RuntimeCaption kRuntimeCaptions[] = {
    {IDD_MAIN, IDC_CALL_BUTTON, kCallStart},
    {IDD_MAIN, IDC_CALL_BUTTON, kCallEnd},
    {IDD_MAIN, IDC_CALL_BUTTON, kConferenceStart},
    {IDD_MAIN, IDC_CALL_BUTTON, kConferenceEnd},
    {IDD_MAIN, IDC_HOLD_BUTTON, kHold},
    {IDD_MAIN, IDC_HOLD_BUTTON, kResume},
    {IDD_MAIN, IDC_VIDEO_BUTTON, kVideoStart},
    {IDD_MAIN, IDC_VIDEO_BUTTON, kVideoStop},
    {IDD_CONFERENCE_STATUS, IDC_CONFERENCE_START_END, kConferenceStart},
    {IDD_CONFERENCE_STATUS, IDC_CONFERENCE_START_END, kConferenceEnd},
};

}  // namespace parlino::captions
