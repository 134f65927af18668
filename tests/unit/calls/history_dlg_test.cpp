/*
 * Exercises the call history window against in-memory files, with no real dialog, disk or Skype
 * behind it. Each test puts log bytes into the fake file map and calls Show, which sets the
 * direction and runs the dialog modally; the fake then calls the test's lambda, which drives
 * commands and reads the list while the window is open. Once Show returns, the test checks the
 * modal result, the chosen name and the bytes left in the file. The dialog, the history writer and
 * the fakes share one file map, so a queued line counts only after the dialog has waited for the
 * writer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "calls/history_dlg.h"
#include "calls/history_writer.h"
#include "fakes/fake_platform.h"
#include "fakes/list_cell_width.h"
#include "skype/skype_link.h"
#include "text/encoding.h"

namespace parlino::testing {
namespace {

constexpr WindowHandle kMain = 0x4000;
constexpr int kList = 1003;
constexpr const char* kOut = "C:\\Parlino\\HistoryOut.log";
constexpr const char* kIn = "C:\\Parlino\\HistoryIn.log";

// The history window on fake seams; user plays the user in the open window.
class HistoryDlgTest : public ::testing::Test {
 protected:
  HistoryDlgTest() {
    fake.dialogs.onModal = [this](Dialog&, FakeDialogSurface& surface) {
      // The lambda from the last Show stays in user, and it captures locals of the test by
      // reference, so it must only run inside that Show.
      if (user)
        user(surface);
      // This is the result when nothing closed the window. A command that closes it wins: a
      // successful select makes Show return kIdOk although the handler still returns kIdCancel.
      return mb::kIdCancel;
    };
  }

  // outgoing 1 opens HistoryOut.log and 0 opens HistoryIn.log. Direction and call-back permission
  // are set before the dialog runs because its caption, rows and button state are checked as soon
  // as it is open.
  int Show(int outgoing, std::function<void(FakeDialogSurface&)> acts, int callBack = 1) {
    user = std::move(acts);
    dlg.SetDirection(outgoing);
    dlg.SetCallBackAllowed(callBack);
    return fake.dialogs.RunModal(dlg, kMain);
  }
  static std::vector<std::string> Rows(const FakeDialogSurface& surface) {
    std::vector<std::string> rows;
    for (const auto& cells : surface.lists.at(kList).rows)
      rows.push_back(cells.at(0) + "|" + cells.at(1));
    return rows;
  }
  // Selects row and answers the next message boxes with answers, then runs command.
  void Run(FakeDialogSurface& surface, int row, int command, std::vector<int> answers = {}) {
    // Row -1 clears the selection. The answers are replaced on each call, but messageBoxes keeps
    // growing over the life of the window, so tests look at back() or count the boxes of several
    // runs.
    surface.ListSelect(kList, row);
    surface.messageBoxAnswers = std::move(answers);
    // Commands used in these tests: 1044 selects the partner, 32898 deletes one entry, 32896
    // deletes all, 32838 and 32839 sort ascending and descending, 32907 hides repeats and 32803
    // toggles display names.
    dlg.OnCommand(command, true);
  }
  std::vector<std::string> BoxTexts(const FakeDialogSurface& surface) const {
    std::vector<std::string> texts;
    for (const auto& box : surface.messageBoxes)
      texts.push_back(box.text);
    return texts;
  }

  // Declared first so that it is destroyed last: link, writer and dlg are built on its parts, and
  // the writer still writes queued lines to fake.system when it is destroyed.
  FakePlatform fake;
  SkypeLink link{fake.transport, fake.system, [](std::string_view, std::string_view, unsigned) {},
                 kMain, 0};
  AppSettings settings;
  // Writes what is queued only when waited for: a window that did not wait would miss it.
  HistoryWriter writer{fake.system, HistoryWriter::Running::kWhenWaited};
  CHistoryDlg dlg{fake.platform, link, settings, writer};
  std::function<void(FakeDialogSurface&)> user;
};

TEST_F(HistoryDlgTest, OpensTheChosenFileNewestFirst) {
  fake.system.files[kOut] =
      "2009/01/31 08:05:09,alice\r\n2009/02/01 10:00:00,bob\r\nno comma\r\n2009/01/31 "
      "08:05:09,echo123\r\n";
  fake.system.files[kIn] = "2010/01/01 00:00:00,carol\r\n";
  link.friends["bob"].fullName = "Bob B";
  settings.ViewMode = 1;
  Show(1, [&](FakeDialogSurface& surface) {
    EXPECT_EQ(surface.caption, "Parlino - 発信履歴");
    EXPECT_EQ(surface.lists[kList].columns, (std::vector<std::string>{"名前", "時間"}));
    EXPECT_GE(surface.columnWidths[kList].at(1), ListCellWidth("2009/02/01 10:00"))
        << "the time column shows a time whole";
    // Not simply the file reversed: the line without a comma is third of four in the file yet
    // comes first, as it does when whole lines are compared downwards ("n" sorts above the
    // digits). Names are replaced for display only, and the seconds are cut from the time.
    EXPECT_EQ(Rows(surface), (std::vector<std::string>{"no comma|", "Bob B|2009/02/01 10:00",
                                                       "Skype通話音声テスト|2009/01/31 08:05",
                                                       "alice|2009/01/31 08:05"}));
    EXPECT_EQ(surface.ListSelection(kList), 0) << "the first row shows where the keyboard is";
    EXPECT_TRUE(surface.IsMenuItemChecked(32803));
    EXPECT_FALSE(surface.IsMenuItemChecked(32907));
    EXPECT_TRUE(surface.IsEnabled(1044));
  });
  Show(
      0,
      [&](FakeDialogSurface& surface) {
        EXPECT_EQ(surface.caption, "Parlino - 着信履歴");
        EXPECT_EQ(Rows(surface), std::vector<std::string>{"carol|2010/01/01 00:00"});
        EXPECT_FALSE(surface.IsEnabled(1044));  // no call back while Skype is not connected
      },
      0);
}

// The lines of calls begun just before the window opens, or while one of its questions is open,
// are in the file before it is read or rewritten.
TEST_F(HistoryDlgTest, CallsQueuedBeforeTheWindowReadsOrRewritesTheFileAreInIt) {
  fake.system.files[kOut] = "2009/01/01 00:00:00,a\r\n2009/01/02 00:00:00,b\r\n";
  fake.system.now = {2026, 12, 16, 18, 30, 0, 3};
  // The flag here means incoming, the reverse of Show's argument: false puts carol in
  // HistoryOut.log, true puts dave in HistoryIn.log.
  writer.Append(false, "carol");
  writer.Append(true, "dave");  // the other file, not listed here
  Show(1, [&](FakeDialogSurface& surface) {
    EXPECT_EQ(Rows(surface),
              (std::vector<std::string>{"carol|2026/12/16 18:30", "b|2009/01/02 00:00",
                                        "a|2009/01/01 00:00"}));
    // Runs while the question is open, after the list was read but before the file is rewritten.
    // If the dialog did not wait for the writer again after the answer, erin would be missing from
    // the rows below.
    surface.onMessageBox = [&](const FakeDialogSurface::MessageBoxCall&) {
      writer.Append(false, "erin");
    };
    Run(surface, 2, 32898, {mb::kIdYes});  // a
    EXPECT_EQ(Rows(surface),
              (std::vector<std::string>{"erin|2026/12/16 18:30", "carol|2026/12/16 18:30",
                                        "b|2009/01/02 00:00"}));
    Run(surface, -1, 32896, {mb::kIdYes});  // erin's line again, then everything deleted
    EXPECT_EQ(surface.ListRowCount(kList), 0);
  });
  writer.WaitUntilWritten();  // nothing was left to come after the deletion
  // Deleting everything removes the file itself, whereas deleting the last single entry leaves an
  // empty file behind.
  EXPECT_EQ(fake.system.files.count(kOut), 0u);
  EXPECT_EQ(fake.system.files[kIn], "2026/12/16 18:30:00,dave\r\n");
}

TEST_F(HistoryDlgTest, AMissingFileShowsAnEmptyList) {
  Show(1, [&](FakeDialogSurface& surface) {
    EXPECT_EQ(surface.ListRowCount(kList), 0);
    Run(surface, -1, 32896, {mb::kIdYes});  // delete all on a missing file does nothing
    EXPECT_EQ(BoxTexts(surface),
              std::vector<std::string>{"履歴をすべて削除してもよろしいですか？"});
  });
  // Neither opening the window nor confirming the deletion may create the file.
  EXPECT_TRUE(fake.system.files.empty());
}

TEST_F(HistoryDlgTest, SelectReturnsTheRowsSkypeName) {
  // The log holds code page 932 bytes while ChosenName gives UTF-8, so the name must be converted
  // on reading. The later date puts this line in row 0.
  fake.system.files[kOut] =
      "2009/01/31 08:05:09,alice\r\n" + text::Utf8ToCp932("2009/02/01 10:00:00,佐藤") + "\r\n";
  const int result = Show(1, [&](FakeDialogSurface& surface) { Run(surface, 0, 1044); });
  EXPECT_EQ(result, mb::kIdOk);
  EXPECT_EQ(dlg.ChosenName(), "佐藤");
}

// Names that Skype would read as several partners, or as no partner at all.
TEST_F(HistoryDlgTest, SelectRefusesNoRowAndNamesThatAreNoSkypeName) {
  // The name starts after the first comma: "a,b" has to be refused whole, since a split at the
  // last comma would leave "b", a usable name.
  for (const std::string& line : std::vector<std::string>{
           "2009/01/31 08:05:09,a b", "2009/01/31 08:05:09,a,b", "t,a\tb", "t,", "t,-"}) {
    fake.system.files[kOut] = line + "\r\n";
    const int result = Show(1, [&](FakeDialogSurface& surface) {
      Run(surface, 0, 1044);
      Run(surface, -1, 1044);
      // A failed ASSERT leaves only this lambda, so Show still returns and the loop goes on to the
      // next line.
      ASSERT_EQ(surface.messageBoxes.size(), 2u) << line;
      for (const auto& box : surface.messageBoxes) {
        EXPECT_EQ(box.text, "電話を掛ける相手を選択してください。(Error:CA001)");
        EXPECT_EQ(box.caption, "エラー");
        EXPECT_EQ(box.flags, mb::kIconError | mb::kOk);
      }
      EXPECT_FALSE(surface.closed);
    });
    EXPECT_EQ(result, mb::kIdCancel);
  }
}

TEST_F(HistoryDlgTest, ALineWithoutACommaIsANameWithoutATime) {
  fake.system.files[kOut] = "bob\r\n";
  Show(1, [&](FakeDialogSurface& surface) {
    EXPECT_EQ(Rows(surface), std::vector<std::string>{"bob|"});
    Run(surface, 0, 1044);
  });
  EXPECT_EQ(dlg.ChosenName(), "bob");
}

TEST_F(HistoryDlgTest, DeleteOneRemovesEveryIdenticalLineAndKeepsTheOtherBytes) {
  // The rewrite has to copy the kept lines as raw bytes; decoding and encoding them again would
  // alter this one. The "z" is no hex digit, so it ends the \x80 escape.
  const std::string invalid = "2009/01/01 00:00:00,\x82\xff\x80zz\r\n";  // not code page 932 either
  fake.system.files[kOut] = "2009/01/31 08:05:09,alice\r\n" + invalid +
                            "2009/01/31 08:05:09,alice\r\n2009/02/01 10:00:00,bob\r\n";
  Show(1, [&](FakeDialogSurface& surface) {
    Run(surface, 1, 32898, {mb::kIdNo});  // row 1: alice (rows: bob, alice, alice, invalid)
    EXPECT_EQ(surface.ListRowCount(kList), 4);
    // Both alice lines have the same bytes, so one confirmed deletion takes the list from four
    // rows to two.
    Run(surface, 1, 32898, {mb::kIdYes});
    EXPECT_EQ(surface.messageBoxes.back().text, "履歴を削除してもよろしいですか？");
    EXPECT_EQ(surface.messageBoxes.back().caption, "履歴１件削除");
    EXPECT_EQ(surface.messageBoxes.back().flags, mb::kIconQuestion | mb::kYesNo);
    EXPECT_EQ(surface.ListRowCount(kList), 2);
    EXPECT_EQ(surface.ListSelection(kList), 1);  // the same row index, or the last row
  });
  EXPECT_EQ(fake.system.files[kOut], invalid + "2009/02/01 10:00:00,bob\r\n");
}

TEST_F(HistoryDlgTest, DeleteKeyOnTheListAndNoSelection) {
  fake.system.files[kOut] = "2009/01/31 08:05:09,alice\r\n";
  Show(1, [&](FakeDialogSurface& surface) {
    surface.focus = 1044;
    // 0x2E is the Delete key. False leaves the key to the focused control; with the list focused
    // the key counts as handled even when no row is selected and only the error appears.
    EXPECT_FALSE(dlg.OnKeyDown(0x2E));  // only while the list has the focus
    surface.focus = kList;
    surface.ListSelect(kList, -1);
    EXPECT_TRUE(dlg.OnKeyDown(0x2E));
    EXPECT_EQ(BoxTexts(surface),
              std::vector<std::string>{"削除する履歴を選択してください。(Error:HI001)"});
    surface.ListSelect(kList, 0);
    surface.messageBoxAnswers = {mb::kIdYes};
    EXPECT_TRUE(dlg.OnKeyDown(0x2E));
    EXPECT_EQ(surface.ListRowCount(kList), 0);
  });
  EXPECT_EQ(fake.system.files[kOut], "");
}

TEST_F(HistoryDlgTest, HideRepeatsListsEachPartnerOnceAndDeletesTheLineShown) {
  fake.system.files[kOut] =
      "2009/01/01 00:00:01,bob\r\n2009/01/02 00:00:00,alice\r\nbob\r\n2009/01/03 "
      "00:00:00,alice\r\n";
  Show(1, [&](FakeDialogSurface& surface) {
    dlg.OnCommand(32838, true);  // ascending: names a to z
    dlg.OnCommand(32907, true);
    EXPECT_TRUE(surface.IsMenuItemChecked(32907));
    // bob's newest line is the one without a comma (file order decides).
    EXPECT_EQ(Rows(surface), (std::vector<std::string>{"alice|2009/01/03 00:00", "bob|"}));
    // Removes only the line "bob", the one this row stands for. The older bob line, hidden until
    // now, takes its place with its time of 2009/01/01.
    Run(surface, 1, 32898, {mb::kIdYes});
    EXPECT_EQ(Rows(surface),
              (std::vector<std::string>{"alice|2009/01/03 00:00", "bob|2009/01/01 00:00"}));
    dlg.OnCommand(32839, true);
    EXPECT_EQ(Rows(surface),
              (std::vector<std::string>{"bob|2009/01/01 00:00", "alice|2009/01/03 00:00"}));
    Run(surface, 0, 1044);
  });
  EXPECT_EQ(dlg.ChosenName(), "bob");
  // Both alice lines survive: hiding repeats changes the view, not the file.
  EXPECT_EQ(
      fake.system.files[kOut],
      "2009/01/01 00:00:01,bob\r\n2009/01/02 00:00:00,alice\r\n2009/01/03 00:00:00,alice\r\n");
  // Hide repeats starts off again; the sort direction is kept (the full list opens newest
  // first, and the hide-repeats view follows the kept direction).
  Show(1, [&](FakeDialogSurface& surface) {
    EXPECT_FALSE(surface.IsMenuItemChecked(32907));
    EXPECT_EQ(surface.ListCell(kList, 0, 1), "2009/01/03 00:00");
    // Row 0 goes from alice, who has the newest time, to bob, whose only line is the oldest: this
    // view orders by name, here z to a.
    dlg.OnCommand(32907, true);
    EXPECT_EQ(surface.ListCell(kList, 0, 0), "bob");
  });
}

TEST_F(HistoryDlgTest, SortsAndTheNameHeader) {
  // Dates and names rise together, so "abc" and "cba" tell the direction but not which of the two
  // is the sort key.
  fake.system.files[kOut] =
      "2009/01/02 00:00:00,b\r\n2009/01/01 00:00:00,a\r\n2009/01/03 00:00:00,c\r\n";
  Show(1, [&](FakeDialogSurface& surface) {
    auto names = [&] {
      return surface.ListCell(kList, 0, 0) + surface.ListCell(kList, 1, 0) +
             surface.ListCell(kList, 2, 0);
    };
    EXPECT_EQ(names(), "cba");
    dlg.OnCommand(32838, true);
    EXPECT_EQ(names(), "abc");
    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 1);  // the time column does not sort
    EXPECT_EQ(names(), "abc");
    // Each click on the name header flips the current direction, here from the ascending order set
    // by the menu command.
    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    EXPECT_EQ(names(), "cba");
    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    EXPECT_EQ(names(), "abc");
  });
}

TEST_F(HistoryDlgTest, DeleteAllAsksAndEmptiesTheList) {
  fake.system.files[kIn] = "2009/01/01 00:00:00,a\r\n";
  Show(0, [&](FakeDialogSurface& surface) {
    Run(surface, -1, 32896, {mb::kIdNo});
    EXPECT_EQ(surface.ListRowCount(kList), 1);
    EXPECT_EQ(surface.messageBoxes.back().caption, "履歴全削除");
    Run(surface, -1, 32896, {mb::kIdYes});
    EXPECT_EQ(surface.ListRowCount(kList), 0);
  });
  EXPECT_EQ(fake.system.files.count(kIn), 0u);
}

TEST_F(HistoryDlgTest, AFileThatCannotBeRewrittenIsReportedAndTheListStays) {
  fake.system.files[kOut] = "2009/01/01 00:00:00,a\r\n2009/01/02 00:00:00,b\r\n";
  fake.system.unwritable.insert(kOut);
  Show(1, [&](FakeDialogSurface& surface) {
    Run(surface, 0, 32898, {mb::kIdYes});
    EXPECT_EQ(surface.messageBoxes.back().text,
              "履歴ファイルを書き換えられませんでした。(Error:HI002)");
    // Rows may go only after the rewrite has succeeded; otherwise the list would hide an entry
    // that is still in the file.
    EXPECT_EQ(surface.ListRowCount(kList), 2);
  });
  EXPECT_EQ(fake.system.files[kOut], "2009/01/01 00:00:00,a\r\n2009/01/02 00:00:00,b\r\n");
}

TEST_F(HistoryDlgTest, UseDisplayNamesIsMirroredInTheMainWindowsMenu) {
  fake.system.files[kOut] = "2009/01/01 00:00:00,a\r\n";
  link.friends["a"].fullName = "Anne";
  Show(1, [&](FakeDialogSurface& surface) {
    dlg.OnCommand(32803, true);
    EXPECT_EQ(settings.ViewMode, 1);
    // The same item id exists in the owner's menu, and its check mark has to follow the shared
    // ViewMode while this window is open.
    EXPECT_TRUE(surface.ownerMenuChecks.at(32803));
    EXPECT_EQ(surface.ListCell(kList, 0, 0), "Anne");
    dlg.OnCommand(32803, true);
    EXPECT_EQ(settings.ViewMode, 0);
    EXPECT_FALSE(surface.ownerMenuChecks.at(32803));
  });
}

TEST_F(HistoryDlgTest, AHandEditedFileOfAMillionLinesOpensWithItsNewestLines) {
  std::string bytes;
  for (int i = 0; i < 1000000; ++i)
    bytes += "2009/01/01 00:00:00," + std::to_string(i) + "\r\n";
  // The million lines take about 28 MB. The tail adds a blank line, a lone comma, a 5000-character
  // line without a comma, and a last line with no line end.
  bytes += "\r\n,\r\n" + std::string(5000, 'x') + "\r\n2030/01/01 00:00:00,last";
  fake.system.files[kOut] = bytes;
  Show(1, [&](FakeDialogSurface& surface) {
    EXPECT_EQ(surface.ListRowCount(kList), 100);
    // The long line stands before "last" in the file but sorts above it, because "x" is greater
    // than "2". Neither its length nor the missing final line end may lose a row.
    EXPECT_EQ(surface.ListCell(kList, 0, 0), std::string(5000, 'x'));
    EXPECT_EQ(surface.ListCell(kList, 1, 0), "last");
  });
}

TEST_F(HistoryDlgTest, OnlyTheEndOfAHugeFileIsReadAndALineCutThereIsLeftOut) {
  // The first line alone is 2,097,174 bytes with its line end, so reading from the end starts
  // inside it. Were the cut piece kept, it would have no comma and show up as a name without a
  // time.
  fake.system.files[kOut] =
      "2009/01/01 00:00:00," + std::string(2 * 1024 * 1024, 'x') + "\r\n2009/01/02 00:00:00,a\r\n";
  Show(1, [&](FakeDialogSurface& surface) {
    EXPECT_EQ(Rows(surface), std::vector<std::string>{"a|2009/01/02 00:00"});
  });
}

}  // namespace
}  // namespace parlino::testing
