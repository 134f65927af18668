// Menu items the program makes while it runs, which neither the templates nor the live walk
// (another process's menus cannot be read under Wine) show: the chat window's window items.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chat/chat_sessions.h"
#include "chat/chat_texts.h"
#include "window_rules.h"

namespace parlino::a11y {
namespace {

TEST(RuntimeMenus, EveryChatWindowItemHasItsOwnAccessKey) {
  MenuItemDescription popup;
  popup.text = "チャット画面(&R)";
  for (int window = 1; window <= ChatSessions::kMaxWindows; ++window) {
    MenuItemDescription item;
    item.text = chat_text::WindowMenuItem(window);
    item.commandId = 33001 + window;
    popup.items.push_back(item);
  }
  WindowDescription chat;
  chat.name = "dialog 171";
  chat.menu = {popup};
  std::string violations;
  for (const Violation& violation : CheckWindow(chat))
    violations += Describe(violation) + "\n";
  EXPECT_EQ(violations, "");
  EXPECT_EQ(chat_text::WindowMenuItem(1), "チャット1(&1) ");
  EXPECT_EQ(chat_text::WindowMenuItem(10), "チャット10(&0) ");
  EXPECT_EQ(chat_text::WindowMenuItem(20), "チャット20(&J) ");
  // The partners' names follow; an "&" in a name is shown, the window's key stays the only key.
  EXPECT_EQ(chat_text::WindowMenuItem(2, "佐藤 花子、R&D"), "チャット2(&2) 佐藤 花子、R&&D");
  EXPECT_EQ(AccessKey(chat_text::WindowMenuItem(2, "&R&D")), "2");
}

}  // namespace
}  // namespace parlino::a11y
