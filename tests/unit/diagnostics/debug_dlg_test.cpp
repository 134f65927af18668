// The debug window through the fake surface: the three lists, Send, Clear and Save.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "diagnostics/debug_dlg.h"
#include "fakes/fake_platform.h"
#include "skype/skype_link.h"

namespace parlino::testing {
namespace {

constexpr WindowHandle kOwner = 0x4000;
constexpr int kCommand = 1009, kSend = 1010, kSent = 1005, kReceived = 1004, kOther = 1007,
              kClear = 1011, kSave = 1008;

// Fixture with the debug window already open. It is modeless, so tests call its methods directly
// and no onModal callback is needed.
class DebugDlgTest : public ::testing::Test {
 protected:
  DebugDlgTest()
      : link(
            fake.transport, fake.system, [](std::string_view, std::string_view, unsigned) {},
            kOwner, 0),
        dlg(fake.platform, link) {
    // Set before any test presses Send, so that the link has a Skype window to address.
    link.skypeWindow = 0x7777;
    fake.dialogs.CreateModeless(dlg, kOwner, false);
  }
  // Looks the surface up on each call, because a reopened dialog gets a new one. The dialog must
  // be open: after Destroy the lookup gives null.
  FakeDialogSurface& Window() { return *fake.dialogs.FakeSurfaceOf(dlg); }
  std::vector<std::string> Rows(int id) {
    std::vector<std::string> rows;
    for (int row = 0; row < Window().ListBoxCount(id); ++row)
      rows.push_back(Window().ListBoxText(id, row));
    return rows;
  }

  // Declared first and so destroyed last: the link and the dialog are both built on parts of it,
  // and its dialog host keeps a pointer to the dialog.
  FakePlatform fake;
  SkypeLink link;
  CDebugDlg dlg;
};

TEST_F(DebugDlgTest, ListsShowTheNewestFirstAndSaveWritesThemBesideTheProgram) {
  dlg.LogSentText("GET USERSTATUS");
  dlg.LogSentText("PING");
  dlg.LogReceivedText("USERSTATUS ONLINE");
  dlg.LogOtherText("SOMETHING ELSE");
  EXPECT_EQ(Rows(kSent), (std::vector<std::string>{"PING", "GET USERSTATUS"}));
  EXPECT_EQ(Rows(kReceived), std::vector<std::string>{"USERSTATUS ONLINE"});
  EXPECT_EQ(Rows(kOther), std::vector<std::string>{"SOMETHING ELSE"});

  dlg.LogReceivedText("CHATMESSAGE 5 BODY 日本語");
  dlg.OnCommand(kSave, false);
  EXPECT_EQ(fake.system.files["C:\\Parlino\\Debug_OutMsg.txt"], "PING\r\nGET USERSTATUS\r\n");
  // The file is not in UTF-8: the three Japanese characters are written in Shift_JIS, two bytes
  // each. The rows keep the order of the list, and each ends in CR LF.
  EXPECT_EQ(fake.system.files["C:\\Parlino\\Debug_InMsg.txt"],
            "CHATMESSAGE 5 BODY \x93\xfa\x96\x7b\x8c\xea\r\nUSERSTATUS ONLINE\r\n");
  EXPECT_EQ(fake.system.files["C:\\Parlino\\Debug_OtherMsg.txt"], "SOMETHING ELSE\r\n");
  ASSERT_EQ(Window().messageBoxes.size(), 1u);
  EXPECT_EQ(Window().messageBoxes[0].text, "保存しました。");
  EXPECT_EQ(Window().messageBoxes[0].caption, "保存");

  // Clear empties the lists; saving then writes three empty files.
  dlg.OnCommand(kClear, false);
  EXPECT_TRUE(Rows(kSent).empty() && Rows(kReceived).empty() && Rows(kOther).empty());
  dlg.OnCommand(kSave, false);
  // The first save left two lines in this file, so an empty text shows that saving replaces the
  // old content and does not append to it.
  EXPECT_EQ(fake.system.files["C:\\Parlino\\Debug_InMsg.txt"], "");
}

TEST_F(DebugDlgTest, SaveNamesTheFileThatFailedAndKeepsTheLists) {
  dlg.LogSentText("PING");
  // Just one of the three files is refused. The others must still be written, and a single message
  // box reports the result.
  fake.system.unwritable.insert("C:\\Parlino\\Debug_InMsg.txt");
  dlg.OnCommand(kSave, false);
  ASSERT_EQ(Window().messageBoxes.size(), 1u);
  EXPECT_EQ(Window().messageBoxes[0].text,
            "次のファイルを保存できませんでした。\r\nC:\\Parlino\\Debug_InMsg.txt");
  EXPECT_EQ(fake.system.files["C:\\Parlino\\Debug_OutMsg.txt"], "PING\r\n");
  // Uses count because operator[] would add the missing file to the map as an empty one.
  EXPECT_EQ(fake.system.files.count("C:\\Parlino\\Debug_InMsg.txt"), 0u);
  EXPECT_EQ(Rows(kSent), std::vector<std::string>{"PING"});
}

TEST_F(DebugDlgTest, ListsAreCappedByDroppingTheOldestRows) {
  // Two texts more than fit. With a limit of 3, texts 0 to 4 would arrive, 0 and 1 would be
  // dropped, and the rows would read 4, 3, 2 from the top.
  for (int i = 0; i < CDebugDlg::kMaxRows + 2; ++i)
    dlg.LogReceivedText("text " + std::to_string(i));
  ASSERT_EQ(Window().ListBoxCount(kReceived), CDebugDlg::kMaxRows);
  EXPECT_EQ(Window().ListBoxText(kReceived, 0), "text " + std::to_string(CDebugDlg::kMaxRows + 1));
  EXPECT_EQ(Window().ListBoxText(kReceived, CDebugDlg::kMaxRows - 1), "text 2");
}

// A burst of texts goes into the lists at once and is drawn once, a moment after it began; the
// next burst is held again.
TEST_F(DebugDlgTest, ABurstOfTextsIsDrawnOnceAMomentLater) {
  // All three lists are held during a burst, also the one that gets no text here.
  const std::set<int> all = {kSent, kReceived, kOther};
  for (int burst = 0; burst < 2; ++burst) {
    for (int i = 0; i < 50; ++i)
      dlg.LogReceivedText("text " + std::to_string(i));
    dlg.LogSentText("PING");
    // Rows are counted before the tick, so holding back the drawing must not hold back the rows.
    // The second burst adds to the first: 50, then 100.
    EXPECT_EQ(Rows(kReceived).size(), 50u * (burst + 1));
    EXPECT_EQ(Rows(kSent).size(), static_cast<std::size_t>(burst + 1));
    EXPECT_EQ(Window().listBoxesNotDrawn, all);
    ASSERT_TRUE(Window().TimerRunning(CDebugDlg::kDrawTimer));
    EXPECT_EQ(Window().timers[CDebugDlg::kDrawTimer], CDebugDlg::kDrawDelayMs);

    // The tick has to release the lists and also stop the timer; the next pass then checks that a
    // new text holds and starts them again.
    dlg.OnTimer(CDebugDlg::kDrawTimer);
    EXPECT_TRUE(Window().listBoxesNotDrawn.empty());
    EXPECT_FALSE(Window().TimerRunning(CDebugDlg::kDrawTimer));
  }
}

TEST_F(DebugDlgTest, SendHandsTheTypedCommandToSkypeUnchanged) {
  // The command field is still empty here, and nothing may be sent.
  dlg.OnCommand(kSend, false);
  EXPECT_TRUE(fake.transport.Commands().empty());
  Window().SetText(kCommand, "GET CHAT #a/$b;1 MEMBERS");
  dlg.OnCommand(kSend, false);
  EXPECT_EQ(fake.transport.Commands(), std::vector<std::string>{"GET CHAT #a/$b;1 MEMBERS"});
  // The command stays in its field after sending, so it can be changed and sent again.
  EXPECT_EQ(Window().Text(kCommand), "GET CHAT #a/$b;1 MEMBERS");
}

TEST_F(DebugDlgTest, WithoutItsWindowNothingIsLogged) {
  fake.dialogs.Destroy(dlg);
  dlg.LogSentText("PING");  // must not touch a window that is gone
  // The same dialog object gets a new surface. Its empty list shows that the text logged in
  // between was dropped, not kept for the next window.
  fake.dialogs.CreateModeless(dlg, kOwner, false);
  EXPECT_TRUE(Rows(kSent).empty());
}

}  // namespace
}  // namespace parlino::testing
