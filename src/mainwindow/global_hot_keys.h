#pragma once

#include <array>

#include "platform/dialog_surface.h"

namespace parlino::main_window {

// The keys that work from any program while "GlobalHotKeys" is on. All are Ctrl+Alt+Shift and a
// letter: Windows keeps the Windows key's combinations and Ctrl+Alt+Del for itself, and screen
// readers take Insert, Caps Lock and the numeric keypad with their own modifiers, while none of
// them takes Ctrl+Alt+Shift with a letter. The ids are the hot key ids of the main window.
enum class GlobalHotKey {
  kAnswer = 1,          // answer the call ringing in
  kEndCall = 2,         // end the current call
  kHoldOrResume = 3,    // hold or resume the current call
  kRepeat = 4,          // repeat the last announcement
  kShowMainWindow = 5,  // bring the main window to the front
  kMicrophone = 6,      // switch the microphone off or on
};

struct GlobalHotKeyInfo {
  GlobalHotKey key;
  int virtualKey;       // a letter: its upper-case character
  const char* keyName;  // as the manual and the notice write it
};

inline constexpr unsigned kGlobalHotKeyModifiers =
    hot_key::kControl | hot_key::kAlt | hot_key::kShift;

inline constexpr std::array<GlobalHotKeyInfo, 6> kGlobalHotKeys{{
    {GlobalHotKey::kAnswer, 'A', "Ctrl+Alt+Shift+A"},
    {GlobalHotKey::kEndCall, 'E', "Ctrl+Alt+Shift+E"},
    {GlobalHotKey::kHoldOrResume, 'H', "Ctrl+Alt+Shift+H"},
    {GlobalHotKey::kRepeat, 'R', "Ctrl+Alt+Shift+R"},
    {GlobalHotKey::kShowMainWindow, 'P', "Ctrl+Alt+Shift+P"},
    {GlobalHotKey::kMicrophone, 'M', "Ctrl+Alt+Shift+M"},
}};

// What the keys say when there is nothing for them to do, and the box that names the keys
// another program holds.
inline constexpr const char* kNoCallToAnswerText = "応答できる着信はありません";
inline constexpr const char* kNoCallToEndText = "終了できる通話はありません";
inline constexpr const char* kNoCallToHoldText = "保留または保留解除できる通話はありません";
inline constexpr const char* kHotKeysTakenText =
    "次のキーはほかのプログラムが使っているため、どのプログラムからでも使えるキーにできません"
    "でした。そのプログラムを終了してから、読み上げ設定で設定し直してください。";
inline constexpr const char* kHotKeysTakenCaption = "Parlino";

}  // namespace parlino::main_window
