// "読み上げ履歴" through a fake window: its rows, newest first with their times, and copying a
// row or every row with what was copied said.
#include "speech/speech_history_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "resource.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;
constexpr int kList = IDC_SPEECH_HISTORY_LIST;
constexpr int kCopyAll = IDC_SPEECH_HISTORY_COPY_ALL;
// The Ctrl key's virtual-key code, which the fake window looks up in heldKeys.
constexpr int kKeyControl = 0x11;

// Holds one fake platform, an announcer speaking into it and the dialog built on both. Tests fill
// the history through SpokenAt, then act as the user inside Show.
class SpeechHistoryDlgTest : public ::testing::Test {
 protected:
  SpeechHistoryDlgTest() {
    // Every kind is switched on, so the key read-outs that SpokenAt announces cannot be dropped by
    // a default choice.
    SpeechChoices all;
    all.spoken.fill(true);
    announcer.SetChoices(all);
  }

  // Speaks text (a key's read-out, spoken at once) at h:m:s.
  void SpokenAt(int h, int m, int s, const std::string& text) {
    // The clock is set before announcing, because the row's time comes from it.
    fake.system.now = {.year = 2026, .month = 12, .day = 16, .hour = h, .minute = m, .second = s};
    // Ticks advance a full minute per call whatever h:m:s says, so entries one clock second apart
    // are still 60000 ticks apart.
    fake.system.tickCount += 60000;
    announcer.Announce({AnnouncementKind::KeyReadout, text, ""});
  }

  void Show(const std::function<void(FakeDialogSurface&)>& user) {
    // The handler must be in place before RunModal, which runs it while the window is open; user's
    // checks therefore see the live dialog.
    fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface& window) {
      user(window);
      return mb::kIdCancel;
    };
    fake.dialogs.RunModal(dlg, 0);
  }

  Texts Rows(const FakeDialogSurface& window) const {
    Texts rows;
    for (int row = 0; row < window.ListBoxCount(kList); ++row)
      rows.push_back(window.ListBoxText(kList, row));
    return rows;
  }

  // Ctrl+C as the window gets it.
  bool CtrlC(FakeDialogSurface& window) {
    // OnKeyDown receives only the letter, so Ctrl has to be held in the window during the call.
    // Releasing it afterwards lets a later plain C be tested.
    window.heldKeys.insert(kKeyControl);
    const bool consumed = dlg.OnKeyDown('C');
    window.heldKeys.erase(kKeyControl);
    return consumed;
  }

  std::string LastSaid() const {
    // Calling back() on an empty vector is undefined, hence the empty string when nothing has been
    // spoken.
    return fake.speech.spoken.empty() ? "" : fake.speech.spoken.back();
  }

  // Declared first because the announcer and the dialog are constructed from its parts, and
  // members are built in declaration order.
  FakePlatform fake;
  Announcer announcer{fake.speech, fake.system};
  CSpeechHistoryDlg dlg{fake.platform, announcer};
};

TEST_F(SpeechHistoryDlgTest, ListsWhatWasSpokenNewestFirstWithItsTime) {
  SpokenAt(9, 5, 3, "3人のコンタクトがオンラインです");
  SpokenAt(23, 59, 59, "山田 さんから\r\nこんにちは\tまた");
  Show([&](FakeDialogSurface& window) {
    // Line breaks and tabs become one space per character, so CR LF leaves two spaces and the tab
    // one. Hours are padded to two digits: 9:05:03 shows as 09:05:03.
    EXPECT_EQ(Rows(window), (Texts{"23:59:59 山田 さんから  こんにちは また",
                                   "09:05:03 3人のコンタクトがオンラインです"}));
    EXPECT_EQ(window.FocusedControl(), kList);
    // No row is chosen at opening, which is the state where Ctrl+C takes every row.
    EXPECT_EQ(window.ListBoxSelection(kList), -1);
    EXPECT_GT(window.horizontalExtents[kList], 0) << "long rows scroll sideways";
  });
}

// Ctrl+C copies the chosen row, or every row when none is chosen; the button copies every
// row; each time the user hears which.
TEST_F(SpeechHistoryDlgTest, CopiesTheChosenRowOrEveryRowAndSaysWhich) {
  SpokenAt(10, 0, 0, "一つ目");
  SpokenAt(10, 0, 1, "二つ目");
  Show([&](FakeDialogSurface& window) {
    EXPECT_TRUE(CtrlC(window));
    // When all rows are copied each one ends in CR LF, the last included; a single chosen row
    // below has no line end.
    EXPECT_EQ(fake.system.clipboard, "10:00:01 二つ目\r\n10:00:00 一つ目\r\n");
    EXPECT_EQ(LastSaid(), "すべての行（2行）をコピーしました");

    window.ListBoxSelect(kList, 1);
    EXPECT_TRUE(CtrlC(window));
    EXPECT_EQ(fake.system.clipboard, "10:00:00 一つ目");
    EXPECT_EQ(LastSaid(), "選んだ行をコピーしました");

    dlg.OnCommand(kCopyAll, false);
    EXPECT_EQ(fake.system.clipboard, "10:00:01 二つ目\r\n10:00:00 一つ目\r\n");
    EXPECT_EQ(LastSaid(), "すべての行（2行）をコピーしました");

    EXPECT_FALSE(dlg.OnKeyDown('C')) << "C alone is the list's own";
    // Three confirmations have been spoken by now, yet the open list still has its two rows.
    EXPECT_EQ(Rows(window).size(), 2u) << "the rows are those of the opening";

    // With the clipboard failing, the key still counts as handled and the user hears the failure
    // instead of a confirmation.
    fake.system.clipboardWorks = false;
    EXPECT_TRUE(CtrlC(window));
    EXPECT_EQ(LastSaid(), "コピーできませんでした");
  });
}

TEST_F(SpeechHistoryDlgTest, AnEmptyHistoryCopiesNothingAndSaysSo) {
  Show([&](FakeDialogSurface& window) {
    EXPECT_TRUE(Rows(window).empty());
    EXPECT_TRUE(CtrlC(window));
    // The clipboard is left unset, not overwritten with an empty text.
    EXPECT_FALSE(fake.system.clipboard.has_value());
    EXPECT_EQ(LastSaid(), "読み上げ履歴はありません");
    dlg.OnCommand(2, false);
    EXPECT_TRUE(window.closed);
  });
}

}  // namespace
}  // namespace parlino::testing
