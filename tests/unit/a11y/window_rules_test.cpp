// The accessibility rules over a table of windows: one that keeps every rule, variants of it that
// break one rule once each, and variants that look odd but keep the rules.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window_rules.h"

namespace parlino::a11y {
namespace {

// Runs CheckWindow over hand-built window descriptions and compares the violations it returns with
// the expected ones. GoodWindow builds a window that passes; each table case changes a fresh copy
// through a function and checks it again, so cases share no state. Broken variants must give
// exactly one violation with the expected rule, id and window name, while odd but valid variants
// must give none. Tab positions are stored apart from the styles, so a changed tab stop needs
// NumberTabStopsByStyle to run again. The last test checks the caption helpers on bare strings.
constexpr std::uint32_t kText = 0x0, kNoPrefix = 0x80, kPush = 0x0, kCheck = 0x3, kRadio = 0x9;

ControlDescription Make(int id, const char* className, std::uint32_t style, const char* text,
                        Bounds bounds) {
  ControlDescription control;
  control.id = id;
  control.className = className;
  // kText and kPush are both 0, so a plain text and a push button differ only by their class name.
  control.style = style;
  control.text = text;
  control.bounds = bounds;
  return control;
}

// A form: a labelled rich edit, a check box, a labelled radio group, a labelled list, two buttons
// in a row, and a menu with an accelerator.
WindowDescription GoodWindow() {
  WindowDescription window;
  window.name = "dialog 900";
  // The order matters: a field takes its label from the control just before it, so 10 names 11 and
  // 16 names 17. Button 14 opens the radio group with kGroup and holds its only tab stop; 15 has
  // neither flag and belongs to the same group, which ends at 16.
  window.controls = {
      Make(10, "Static", kText | kGroup, "名前(&N)", {10, 10, 60, 20}),
      Make(11, "RichEdit20W", kTabStop, "", {70, 10, 200, 24}),
      Make(12, "Button", kCheck | kTabStop | kGroup, "有効(&E)", {10, 30, 100, 40}),
      Make(13, "Static", kText | kGroup, "性別", {10, 50, 40, 60}),
      Make(14, "Button", kRadio | kTabStop | kGroup, "男性(&M)", {50, 50, 100, 60}),
      Make(15, "Button", kRadio, "女性(&W)", {110, 50, 160, 60}),
      Make(16, "Static", kText | kGroup, "一覧(&L)", {10, 70, 60, 80}),
      Make(17, "ListBox", kTabStop, "", {10, 82, 200, 150}),
      Make(18, "Button", kPush | kTabStop | kGroup, "選択(&S)", {10, 160, 60, 175}),
      Make(2, "Button", kPush | kTabStop, "閉じる(&Q)", {70, 160, 120, 175}),
  };
  // Runs once the list is complete, since positions follow from the styles and order of all the
  // controls.
  NumberTabStopsByStyle(window.controls);
  MenuItemDescription file;
  file.text = "ファイル(&F)";
  file.items.resize(3);
  file.items[0].text = "閉じる(&X)";
  file.items[0].commandId = 32836;
  file.items[1].separator = true;
  // The accelerator stands twice, after the tab in the text and in templateAccelerator. A case
  // that drops it from the text alone must be reported.
  file.items[2].text = "保存(&S)\tCtrl+S";
  file.items[2].commandId = 32933;
  file.items[2].templateAccelerator = "Ctrl+S";
  window.menu = {file};
  return window;
}

ControlDescription& ById(WindowDescription& window, int id) {
  // Looks up by id, not index, so a case may erase or insert controls first. The reference lasts
  // only until the vector changes again. An unknown id throws, which fails the test instead of
  // leaving the window unchanged.
  for (ControlDescription& control : window.controls)
    if (control.id == id)
      return control;
  throw std::out_of_range("no control " + std::to_string(id));
}

std::string Listed(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& violation : violations)
    text += Describe(violation) + "\n";
  return text;
}

// The baseline for both tables: a violation here would be added to every broken case's count.
TEST(WindowRules, AWindowThatKeepsEveryRulePasses) {
  EXPECT_EQ(Listed(CheckWindow(GoodWindow())), "");
}

// A button 1001 "選択(&S)" beside a menu "設定(&S)": the chat window's send button and menu.
void GiveSendTheSettingsMenusKey(WindowDescription& window) {
  // From here on the button is found as 1001, no longer as 18, and the violation must carry the
  // new id.
  ById(window, 18).id = 1001;
  MenuItemDescription settings;
  settings.text = "設定(&S)";
  settings.items.resize(1);
  settings.items[0].text = "表示名を使う(&F)";
  settings.items[0].commandId = 32803;
  window.menu.push_back(settings);
}

struct BrokenCase {
  const char* what;
  std::function<void(WindowDescription&)> breakIt;
  Rule rule;
  // The control or menu command the violation must name; 0 for a popup, which has no command id.
  int id;
};

TEST(WindowRules, EachBrokenRuleIsNamedWithItsWindowAndControl) {
  // A clash is reported on the later holder of the key: 選択(&n) on button 18 meets the N of label
  // 10, whatever the letter case, and 18 is named. Tab order is reported on the control where the
  // step goes wrong. With 17 and 18 swapped, Tab steps from top 160 up to top 82 and 17 is named;
  // with 18 and 2 swapped, it steps from left 70 to left 10 in one row and 18 is named.
  const BrokenCase cases[] = {
      {"a field's label without access key",
       [](WindowDescription& w) { ById(w, 10).text = "名前"; }, Rule::kLabel, 11},
      {"a field's label that shows no access key",
       [](WindowDescription& w) { ById(w, 10).style |= kNoPrefix; }, Rule::kLabel, 11},
      {"a field with no label before it",
       [](WindowDescription& w) { w.controls.erase(w.controls.begin()); }, Rule::kLabel, 11},
      {"a field the accessibility layer names by its own text",
       [](WindowDescription& w) {
         // The name equals the field's own content, so it tells the user nothing about what the
         // field is for, even though label 16 is still there.
         ById(w, 17).text = "hanako";
         ById(w, 17).accessibleName = "hanako";
       },
       Rule::kLabel, 17},
      {"a label hidden: the field before it in the order is the list's neighbour",
       [](WindowDescription& w) { ById(w, 16).visible = false; }, Rule::kLabel, 17},
      {"a check box without access key", [](WindowDescription& w) { ById(w, 12).text = "有効"; },
       Rule::kLabel, 12},
      {"a radio button without access key", [](WindowDescription& w) { ById(w, 15).text = "女性"; },
       Rule::kLabel, 15},
      {"a radio group without a label",
       [](WindowDescription& w) { w.controls.erase(w.controls.begin() + 3); }, Rule::kLabel, 14},
      {"two controls share an access key",
       [](WindowDescription& w) { ById(w, 18).text = "選択(&n)"; }, Rule::kAccessKeyClash, 18},
      {"a label takes Alt+F from the menu bar's ファイル(&F)",
       [](WindowDescription& w) { ById(w, 10).text = "名前(&f)"; }, Rule::kMenuKeyTaken, 10},
      {"the chat window's send button takes Alt+S from 設定(&S)",
       [](WindowDescription& w) {
         GiveSendTheSettingsMenusKey(w);
         w.name = "dialog 900";
       },
       Rule::kMenuKeyTaken, 1001},
      {"a button's end form takes Alt+F from ファイル(&F)",
       [](WindowDescription& w) { ById(w, 18).otherCaptions = {"通話終了(&F)"}; },
       Rule::kMenuKeyTaken, 18},
      {"a button's other caption shares a key with another control",
       [](WindowDescription& w) { ById(w, 18).otherCaptions = {"取消(&n)"}; },
       Rule::kAccessKeyClash, 18},
      {"two items of one menu level share an access key",
       [](WindowDescription& w) { w.menu[0].items[2].text = "保存(&x)\tCtrl+S"; },
       Rule::kAccessKeyClash, 32933},
      {"an enabled list that Tab never reaches",
       [](WindowDescription& w) {
         // Clearing the style alone would leave the old tab position in place, so the controls are
         // numbered again.
         ById(w, 17).style &= ~kTabStop;
         NumberTabStopsByStyle(w.controls);
       },
       Rule::kTabReach, 17},
      {"a radio group that Tab never reaches",
       [](WindowDescription& w) {
         ById(w, 14).style &= ~kTabStop;
         NumberTabStopsByStyle(w.controls);
       },
       Rule::kTabReach, 14},
      {"Tab goes back up",
       [](WindowDescription& w) { std::swap(ById(w, 17).tabPosition, ById(w, 18).tabPosition); },
       Rule::kTabOrder, 17},
      {"Tab goes back to the left within a row",
       [](WindowDescription& w) { std::swap(ById(w, 18).tabPosition, ById(w, 2).tabPosition); },
       Rule::kTabOrder, 18},
      {"a menu command without access key",
       [](WindowDescription& w) { w.menu[0].items[0].text = "閉じる"; }, Rule::kMenuAccessKey,
       32836},
      {"a popup without access key", [](WindowDescription& w) { w.menu[0].text = "ファイル"; },
       Rule::kMenuAccessKey, 0},
      {"a menu command that lost its accelerator",
       [](WindowDescription& w) { w.menu[0].items[2].text = "保存(&S)"; }, Rule::kAccelerator,
       32933},
      {"a button has a key the window takes with Alt for itself",
       [](WindowDescription& w) {
         // No other control or menu uses a digit, so the key 2 collides with the window's own keys
         // alone.
         w.ownAltKeys = "1234567890";
         ById(w, 18).text = "選択(&2)";
       },
       Rule::kOwnAltKeyTaken, 18},
      {"a popup has a key the window takes with Alt for itself",
       [](WindowDescription& w) {
         w.ownAltKeys = "0";
         w.menu[0].text = "ファイル(&0)";
       },
       Rule::kOwnAltKeyTaken, 0},
  };
  for (const BrokenCase& c : cases) {
    WindowDescription window = GoodWindow();
    c.breakIt(window);
    const std::vector<Violation> violations = CheckWindow(window);
    // Stops the whole test at the first wrong count, because the lines below read violations[0],
    // which an empty list does not have.
    ASSERT_EQ(violations.size(), 1u) << c.what << ":\n" << Listed(violations);
    EXPECT_EQ(violations[0].rule, c.rule) << c.what << ": " << Describe(violations[0]);
    EXPECT_EQ(violations[0].controlId, c.id) << c.what << ": " << Describe(violations[0]);
    EXPECT_EQ(violations[0].window, "dialog 900") << c.what;
  }
}

TEST(WindowRules, VariantsThatKeepTheRules) {
  const std::pair<const char*, std::function<void(WindowDescription&)>> cases[] = {
      {"the accessibility layer names the field by its label",
       [](WindowDescription& w) { ById(w, 11).accessibleName = "名前(N)"; }},
      {"a field without label that has an explicit accessible name",
       [](WindowDescription& w) {
         // Without label 10 nothing stands before the field, so only the explicit name keeps the
         // label rule.
         w.controls.erase(w.controls.begin());
         ById(w, 11).accessibleName = "名前";
       }},
      {"a disabled field is not reached by Tab",
       [](WindowDescription& w) {
         ById(w, 17).enabled = false;
         ById(w, 17).style &= ~kTabStop;
         NumberTabStopsByStyle(w.controls);
       }},
      {"a hidden button shares an access key",
       [](WindowDescription& w) {
         // Shares N with label 10, but a control that is not visible does not count as a holder of
         // the key.
         w.controls.push_back(Make(19, "Button", kPush, "名簿(&N)", {130, 160, 180, 175}));
         w.controls.back().visible = false;
       }},
      {"Tab goes from the bottom of one column to the top of the next",
       [](WindowDescription& w) {
         ById(w, 17).bounds = {10, 82, 100, 150};
         w.controls.push_back(Make(20, "Static", kText, "参加者(&P)", {110, 70, 200, 80}));
         w.controls.push_back(Make(21, "ListBox", kTabStop, "", {110, 82, 200, 150}));
         // Moves the new label and list in front of the two buttons: 17, 18, 2, 20, 21 becomes 17,
         // 20, 21, 18, 2. Tab then goes through the left column, the right column and the button
         // row, and the upward step between columns is allowed because it also goes right.
         std::rotate(w.controls.end() - 4, w.controls.end() - 2, w.controls.end());
         NumberTabStopsByStyle(w.controls);
       }},
      {"a control may share a key with a command inside a popup (保存(&S) and 選択(&S))",
       [](WindowDescription& w) { ASSERT_EQ(AccessKey(ById(w, 18).text), "S"); }},
      {"a hidden control may have a menu's key",
       [](WindowDescription& w) {
         w.controls.push_back(Make(19, "Button", kPush, "書類(&F)", {130, 160, 180, 175}));
         w.controls.back().visible = false;
       }},
      {"a button's start and end forms share their key",
       [](WindowDescription& w) {
         // One button's captions never show together, so S on each of them is no clash, nor is a
         // caption that repeats the button's own text.
         ById(w, 18).otherCaptions = {"選択解除(&S)", "選択(&S)"};
       }},
      {"a command inside a popup may have a key the window takes with Alt",
       [](WindowDescription& w) {
         // Only the popup's own key competes with the window's Alt keys; the same key on a command
         // inside it is allowed.
         w.ownAltKeys = "1";
         w.menu[0].items[0].text = "閉じる(&1)";
       }},
      {"\"&&\" is a shown ampersand, not an access key",
       [](WindowDescription& w) { ById(w, 18).text = "A && B(&A)"; }},
  };
  for (const auto& [what, change] : cases) {
    WindowDescription window = GoodWindow();
    change(window);
    EXPECT_EQ(Listed(CheckWindow(window)), "") << what;
  }
}

TEST(WindowRules, CaptionsAndKeys) {
  EXPECT_EQ(AccessKey("通話開始(&G)"), "G");
  EXPECT_EQ(AccessKey("a && b"), "");
  // The pair \"&&\" is consumed first as a shown ampersand, so the marker is the single one before
  // y, and the key comes back in upper case.
  EXPECT_EQ(AccessKey("&&x&y"), "Y");
  // The key is a whole character, not the first byte of one.
  EXPECT_EQ(AccessKey("&あ"), "あ");
  EXPECT_EQ(WithoutAccessKeyMarkers("ログイン名(&A)"), "ログイン名(A)");
  EXPECT_EQ(WithoutAccessKeyMarkers("A && B"), "A & B");
  EXPECT_EQ(MenuCaption("保存(&S)\tCtrl+S"), "保存(&S)");
  EXPECT_EQ(MenuAccelerator("保存(&S)\tCtrl+S"), "Ctrl+S");
  EXPECT_EQ(MenuAccelerator("保存(&S)"), "");
  ControlDescription button = Make(1, "Button", kPush, "通話開始(&G)", {});
  // The last caption repeats the button's text and is dropped from the list; the first two are
  // kept in order. Their keys are G, E and G, which gives G and E once each.
  button.otherCaptions = {"通話終了(&E)", "会議開始(&G)", "通話開始(&G)"};
  EXPECT_EQ(CaptionsOf(button),
            (std::vector<std::string>{"通話開始(&G)", "通話終了(&E)", "会議開始(&G)"}));
  EXPECT_EQ(AccessKeysOf(button), (std::vector<std::string>{"G", "E"}));
}

}  // namespace
}  // namespace parlino::a11y
