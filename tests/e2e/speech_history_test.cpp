// The repeat key and the speech history window against the real program: an announcement (the
// contact list's mark, spoken through the announcer) heard again with R, and listed with its time
// in "読み上げ履歴"; the mark kept in its file beside the program.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact ichiro.suzuki OFFLINE 鈴木 一郎\n";

constexpr int kContactListCommand = 32804;
constexpr int kMarkCommand = 3163;
constexpr int kHistoryCommand = 3162;
constexpr int kContactList = 1003;
constexpr int kHistoryList = 3150;
constexpr char kMarked[] = "佐藤 花子に読み上げの印を付けました";

class SpeechHistoryTest : public E2eTest {
 protected:
  long Heard(const std::string& text) { return TimesSpoken(TranscriptPath(), text); }
};

TEST_F(SpeechHistoryTest, TheRepeatKeySaysTheLastAnnouncementAgainAndTheHistoryListsIt) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
  StartCompanion();
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  // hanako.sato marked in the contact list: the mark is announced.
  SendMenuCommand(main, kContactListCommand);
  HWND list = WaitForWindow(parlino, "Parlino - コンタクトリスト一覧");
  ASSERT_NE(list, nullptr) << "the contact list did not open";
  int hanako = -1;
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<std::vector<std::string>> rows = ListViewRows(Control(list, kContactList));
    for (std::size_t row = 0; row < rows.size(); ++row)
      if (!rows[row].empty() && rows[row][0] == "佐藤 花子")
        hanako = static_cast<int>(row);
    return hanako >= 0;
  })) << "hanako.sato is not listed";
  ASSERT_TRUE(SelectListViewRow(Control(list, kContactList), hanako));
  SendMenuCommand(list, kMarkCommand);
  ASSERT_TRUE(WaitUntil([&] { return Heard(kMarked) == 1; }))
      << "heard: " << ::testing::PrintToString(ReadTranscript(TranscriptPath()));
  EXPECT_EQ(ListViewRows(Control(list, kContactList))[hanako][0], "★佐藤 花子");
  EXPECT_EQ(ReadFileBytes(InFolder(L"MarkedContacts.txt")), "hanako.sato\r\n");
  PressButton(list, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(list); }));

  // R in the main window: heard again.
  PressKey(main, 'R');
  EXPECT_TRUE(WaitUntil([&] { return Heard(kMarked) == 2; }))
      << "heard: " << ::testing::PrintToString(ReadTranscript(TranscriptPath()));

  // The history lists it, newest first, with its time.
  SendMenuCommand(main, kHistoryCommand);
  HWND history = WaitForWindow(parlino, "Parlino - 読み上げ履歴");
  ASSERT_NE(history, nullptr) << "the history did not open";
  const std::vector<std::string> rows = ListBoxRows(Control(history, kHistoryList));
  ASSERT_FALSE(rows.empty());
  const std::string& newest = rows.front();
  ASSERT_GE(newest.size(), 9u);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(newest[0])) && newest[2] == ':' &&
              newest[5] == ':' && newest[8] == ' ')
      << newest;
  EXPECT_EQ(newest.substr(9), kMarked);
  PressButton(history, IDCANCEL);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(history); }));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

}  // namespace
}  // namespace parlino::e2e
