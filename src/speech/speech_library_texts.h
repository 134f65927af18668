#pragma once

namespace parlino::speech_texts {

// Told once at start-up when speech goes to the companion but its library is not where the
// program looks for it: every announcement would be lost unheard. The program runs on.
inline constexpr const char* kLibraryMissingText =
    "Lumivoxの読み上げライブラリ「LumivoxExt.dll」が見つかりません。このままでは何も読み上げら"
    "れません。LumivoxExt.dllをParlino.exeと同じフォルダーかWindowsのシステムフォルダーに置くか、"
    "Lumivoxを入れ直してから、Parlinoを起動し直してください。Windowsの音声で読み上げるには、"
    "メニューの「読み上げ設定」で「Lumivox を使わず Windows の音声で読み上げる」を選んでください。"
    "(Error:GE003)";

}  // namespace parlino::speech_texts
