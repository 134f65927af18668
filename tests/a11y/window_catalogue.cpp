/*
 * Holds the table of windows with the keys they handle themselves, and finds an entry by its
 * template id. Callers walk the lines in the order they stand here, so moving a line also moves
 * and renumbers its section in the key chapter.
 */
#include "window_catalogue.h"

namespace parlino::a11y {

// One line per window; a window's template id as resources/resource.h gives it.
const std::vector<CatalogueEntry>& WindowCatalogue() {
  // Built on the first call and kept until the program ends, so the pointers from FindInCatalogue
  // stay valid.
  static const std::vector<CatalogueEntry> catalogue = {
      {102,
       "メイン画面",
       {{"L", "ログイン状態を読み上げます"},
        {"N", "通話相手の名前を読み上げます"},
        {"S", "通話ステータスを読み上げます"},
        {"T", "通話時間を読み上げます"},
        {"O", "オンラインのコンタクトの人数を読み上げます"},
        {"Tab", "表示欄に移ると、欄の名前と内容を読み上げます"},
        {"F1", "このマニュアルを開きます"},
        {"Esc", "メイン画面を最小化します"}}},
      {139, "通話先の選択", {{"Esc", "閉じます"}}},
      {147, "通話状態一覧", {{"Esc", "閉じます"}}},
      {168, "着信一覧", {{"Esc", "閉じます"}}},
      {169, "発信履歴・着信履歴", {{"Esc", "閉じます"}}},
      {171,
       "チャット画面",
       {{"Shift+Ctrl+↑", "チャットログの前のメッセージを選びます"},
        {"Shift+Ctrl+↓", "チャットログの次のメッセージを選びます"},
        {"Shift+Ctrl+←", "選んだメッセージの発言者と時刻を読み上げます"},
        {"Shift+Ctrl+→", "選んだメッセージの本文を読み上げます"},
        {"Alt+R, 1〜9, 0", "チャット画面1〜10 に切り替えます"},
        {"Alt+R, A〜J", "チャット画面11〜20 に切り替えます"},
        {"Enter", "発言内容の欄で、メッセージを送ります"},
        {"Shift+Enter", "発言内容の欄で、改行します"},
        {"Tab", "ログ内容、発言内容の欄に移ると、欄の名前と内容を読み上げます"},
        {"Esc", "閉じます"}}},
      {167, "デバッグウィンドウ", {}},
      {100, "バージョン情報", {{"Esc", "閉じます"}}},
  };
  return catalogue;
}

// Searches line by line and returns the first match, or nullptr for an id that is not listed.
const CatalogueEntry* FindInCatalogue(int templateId) {
  for (const CatalogueEntry& entry : WindowCatalogue())
    if (entry.templateId == templateId)
      return &entry;
  return nullptr;
}

}  // namespace parlino::a11y
