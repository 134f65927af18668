// Every dialog template and menu of resources/parlino.rc under the accessibility rules, also
// those whose windows the live walk does not open yet; and the manual's key chapter, which must
// be what the templates and the window catalogue make of it.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "key_list.h"
#include "resource_script.h"
#include "script_key_chapter.h"
#include "test_paths.h"
#include "window_catalogue.h"
#include "window_rules.h"

namespace parlino::a11y {
namespace {

// Parsed once, on first use, and shared read-only by the tests. An unreadable file arrives as
// empty text rather than an error, which the id checks in the first test turn into a failure.
const ResourceScript& Script() {
  static const ResourceScript script =
      ReadResourceScript(test_paths::ReadSourceFile("resources/parlino.rc"),
                         test_paths::ReadSourceFile("resources/resource.h"));
  return script;
}

// An empty list gives an empty string, so comparing with "" passes for a window that keeps the
// rules and otherwise prints each violation in the failure message.
std::string Listed(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& violation : violations)
    text += Describe(violation) + "\n";
  return text;
}

// Guards the tests that loop over the dialogs: they would pass without checking anything if the
// reader returned none. The known ids show that real templates were found.
TEST(ResourceWindows, TheScriptIsReadWhole) {
  EXPECT_TRUE(Script().problems.empty()) << ::testing::PrintToString(Script().problems);
  std::set<int> dialogs;
  for (const DialogTemplate& dialog : Script().dialogs) {
    dialogs.insert(dialog.id);
    EXPECT_FALSE(dialog.window.controls.empty()) << dialog.name;
  }
  EXPECT_EQ(dialogs.count(102), 1u);
  EXPECT_EQ(dialogs.count(171), 1u);
  EXPECT_EQ(Script().menus.count(129), 1u);  // the main window's menu
}

TEST(ResourceWindows, EveryTemplateKeepsTheRules) {
  for (const DialogTemplate& dialog : Script().dialogs)
    EXPECT_EQ(Listed(CheckWindow(DialogWindow(Script(), dialog))), "") << dialog.name;
  // These menus are described as windows of their own, so the same CheckWindow serves both loops.
  // EXPECT rather than ASSERT lets one run report every offender.
  for (const WindowDescription& menu : ContextMenuWindows(Script()))
    EXPECT_EQ(Listed(CheckWindow(menu)), "") << menu.name;
}

// Checks one direction only: a catalogue line whose template is gone does not fail here.
TEST(ResourceWindows, EveryTemplateHasItsLineInTheWindowCatalogue) {
  for (const DialogTemplate& dialog : Script().dialogs)
    EXPECT_NE(FindInCatalogue(dialog.id), nullptr)
        << dialog.name << " (" << dialog.id << ", \"" << dialog.caption
        << "\"): add it to tests/a11y/window_catalogue.cpp and to the walk in "
           "tests/e2e/accessibility_walk_test.cpp";
}

TEST(ResourceWindows, TheManualListsTheKeysOfEveryWindow) {
  std::vector<std::string> missing;
  const std::string expected = KeyChapterFromScript(Script(), missing);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  const std::optional<std::string> manual =
      KeyChapterBody(test_paths::ReadSourceFile("docs/Manual.txt"));
  // Has to stop the test, since the comparison below dereferences the optional.
  ASSERT_TRUE(manual.has_value()) << "docs/Manual.txt has no chapter " << kKeyChapterHeading;
  EXPECT_EQ(*manual, expected)
      << "the key chapter of docs/Manual.txt differs from the windows; write it anew with "
         "build/native/tests/a11y/manual-key-list docs/Manual.txt";
}

// The reader follows the resource compiler: a style given replaces the statement's default
// style (a push button given only WS_DISABLED is no tab stop), NOT takes bits away, and a menu
// text's accelerator is what the templates promise for the command.
TEST(ResourceWindows, TemplateStylesAsTheResourceCompilerMakesThem) {
  // The dialog names menu 7 before the script defines it, and MY_CLASS is defined only in the
  // second text, the header, so both references must be resolved across the input.
  const ResourceScript script = ReadResourceScript(
      "1 DIALOGEX 0, 0, 100, 100\n"
      "MENU 7\n"
      "BEGIN\n"
      "  PUSHBUTTON \"A(&A)\", 11, 0, 0, 10, 10\n"
      "  PUSHBUTTON \"B(&B)\", 12, 0, 20, 10, 10, WS_DISABLED\n"
      "  EDITTEXT 13, 0, 40, 10, 10, ES_AUTOHSCROLL | NOT WS_VISIBLE\n"
      "  CONTROL \"\", 14, MY_CLASS,\n"
      "      WS_TABSTOP, 0, 60, 10, 10\n"
      "END\n"
      "7 MENU\n"
      "BEGIN\n"
      "  POPUP \"F(&F)\"\n"
      "  BEGIN\n"
      "    MENUITEM \"S(&S)\\tCtrl+S\", 100\n"
      "    MENUITEM SEPARATOR\n"
      "  END\n"
      "END\n",
      "#define MY_CLASS \"RichEdit20W\"\n");
  ASSERT_TRUE(script.problems.empty()) << ::testing::PrintToString(script.problems);
  ASSERT_EQ(script.dialogs.size(), 1u);
  const std::vector<ControlDescription>& controls = script.dialogs[0].window.controls;
  ASSERT_EQ(controls.size(), 4u);
  // Positions count tab stops only, from 0: control 11 has 0 and control 14 has 1, so 12 and 13
  // between them take none.
  EXPECT_EQ(controls[0].tabPosition, 0);
  EXPECT_FALSE(controls[1].tabPosition.has_value());
  EXPECT_FALSE(controls[2].visible);
  EXPECT_EQ(controls[3].className, "RichEdit20W");
  EXPECT_EQ(controls[3].tabPosition, 1);
  // CONTROL puts class and style before the coordinates, so the top is the second number after
  // WS_TABSTOP, 60.
  EXPECT_EQ(controls[3].bounds.top, 60);
  const WindowDescription window = DialogWindow(script, script.dialogs[0]);
  ASSERT_EQ(window.menu.size(), 1u);
  ASSERT_EQ(window.menu[0].items.size(), 2u);
  // The doubled backslash leaves a literal \t in the script text; what follows it is the
  // accelerator, and the caption before it is not part of it.
  EXPECT_EQ(window.menu[0].items[0].templateAccelerator, "Ctrl+S");
  EXPECT_TRUE(window.menu[0].items[1].separator);
}

TEST(ResourceWindows, KeyChapterIsFoundAndReplacedInTheManual) {
  const std::string manual =
      "1. はじめに\n\n"
      "--------------------------------------------------------------\n"
      "11. キーの一覧\n"
      "--------------------------------------------------------------\n"
      "old\n\n"
      "                 Parlino Version 2.1\n";
  // The body starts after the rule below the heading and ends before the indented version line, so
  // the blank line between them belongs to it.
  EXPECT_EQ(KeyChapterBody(manual), "old\n\n");
  const std::optional<std::string> replaced = WithKeyChapterBody(manual, "new\n\n");
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(KeyChapterBody(*replaced), "new\n\n");
  // The version line must follow the new body directly, which shows that the replacement neither
  // swallowed nor doubled the text after the chapter.
  EXPECT_NE(replaced->find("new\n\n                 Parlino Version 2.1\n"), std::string::npos);
  // A mnemonic in brackets goes entirely, even before trailing dots, while a bare ampersand goes
  // alone and its letter stays. A line break inside a caption is dropped without a space.
  EXPECT_EQ(PlainCaption("通話先の選択(&W)..."), "通話先の選択...");
  EXPECT_EQ(PlainCaption("&Send"), "Send");
  EXPECT_EQ(PlainCaption("会議招待リスト(&M)\r\n(最高10人)"), "会議招待リスト(最高10人)");
  // A manual without the chapter gives no value rather than an empty body, which is what the
  // ASSERT in the manual test relies on.
  EXPECT_EQ(KeyChapterBody("no chapter\n"), std::nullopt);
}

}  // namespace
}  // namespace parlino::a11y
