// The contact list window and the profile viewer as the user drives them, against the Skype
// simulator: deleting a contact (the error without a selection, the question, the command to
// Skype, the row gone after Skype's notice, no neighbour chosen in place of a contact that went
// offline), and the profiles of two users one after the other,
// with the Tab read-out of a field.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kContactListCommand = 32804;
constexpr int kViewProfileCommand = 32794;
constexpr int kHideOfflineCommand = 32857;
constexpr int kList = 1003;
constexpr int kFullName = 1078, kHandle = 1079, kSex = 1080, kLanguage = 1081, kCountry = 1082,
              kHomepage = 1083, kAbout = 1084;

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact ichiro.suzuki AWAY 鈴木 一郎\n"
    "contact keiko.ito OFFLINE 伊藤 恵子\n"
    "prop hanako.sato SEX FEMALE\n"
    "prop hanako.sato LANGUAGE ja Japanese\n"
    "prop hanako.sato COUNTRY jp Japan\n"
    "prop hanako.sato HOMEPAGE http://hanako.example/\n"
    "prop hanako.sato ABOUT 音声で Skype を使っています。\n"
    "prop ichiro.suzuki SEX MALE\n";

using Rows = std::vector<std::vector<std::string>>;

class ContactListTest : public E2eTest {
 protected:
  // Parlino attached to the simulator; its contact list window once every presence is shown.
  HWND OpenContactList() {
    main_ = StartAttachedToWorld(kWorld, parlino_);
    if (main_ == nullptr)
      return nullptr;
    SendMenuCommand(main_, kContactListCommand);
    HWND list = WaitForWindow(parlino_, "Parlino - コンタクトリスト一覧");
    if (list == nullptr)
      return nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      const Rows rows = ListViewRows(Control(list, kList));
      return rows.size() == 3 && std::none_of(rows.begin(), rows.end(), [](const auto& row) {
               return row.size() < 2 || row[1] == "確認中";
             });
    })) << ::testing::PrintToString(ListViewRows(Control(list, kList)));
    return list;
  }

  int RowOf(HWND list, const std::string& shown) {
    const Rows rows = ListViewRows(Control(list, kList));
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& cells) { return cells[0] == shown; });
    return row == rows.end() ? -1 : static_cast<int>(row - rows.begin());
  }

  std::optional<MessageBoxInfo> WaitForBox(const std::string& caption) {
    std::optional<MessageBoxInfo> box;
    WaitUntil([&] { return (box = FindMessageBox(parlino_.id, caption)).has_value(); });
    return box;
  }

  std::vector<std::string> SimCommands(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    }
    return found;
  }

  StartedProcess parlino_;
  HWND main_ = nullptr;
};

TEST_F(ContactListTest, DeleteAContactAfterTheQuestion) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND list = OpenContactList();
  ASSERT_NE(list, nullptr) << "no contact list";
  HWND listView = Control(list, kList);
  ASSERT_EQ(::GetDlgCtrlID(FocusedControl(list)), kList) << "the list has the focus";

  // The list opens with its first row selected, so that the focus is seen.
  EXPECT_TRUE(WaitUntil([&] { return ListViewSelection(listView) == 0; }));
  // Delete with no row selected: DE001, nothing sent.
  ASSERT_TRUE(ClearListViewSelection(listView));
  PressKey(listView, VK_DELETE);
  std::optional<MessageBoxInfo> error = WaitForBox("エラー");
  ASSERT_TRUE(error.has_value()) << "no DE001";
  EXPECT_EQ(error->text, "削除するユーザを選択してください。(Error:DE001)");
  PressMessageBoxButton(error->window, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(error->window); }));

  // No to the question keeps the contact; Yes asks Skype to remove it.
  const int ichiro = RowOf(list, "鈴木 一郎");
  ASSERT_GE(ichiro, 0);
  ASSERT_TRUE(SelectListViewRow(listView, ichiro));
  for (int answer : {IDNO, IDYES}) {
    PressKey(listView, VK_DELETE);
    std::optional<MessageBoxInfo> question = WaitForBox("削除確認");
    ASSERT_TRUE(question.has_value()) << "no question";
    EXPECT_EQ(question->text, "鈴木 一郎（ichiro.suzuki）を削除してもよろしいですか？");
    PressMessageBoxButton(question->window, answer);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question->window); }));
  }
  EXPECT_TRUE(WaitUntil([&] { return RowOf(list, "鈴木 一郎") < 0; }))
      << ::testing::PrintToString(ListViewRows(listView));
  EXPECT_EQ(SimCommands("SET USER"),
            std::vector<std::string>{"SET USER ichiro.suzuki BUDDYSTATUS 1"});
  const Rows rows = ListViewRows(listView);
  EXPECT_EQ(rows.size(), 2u) << ::testing::PrintToString(rows);
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

// Hide-offline on: the chosen contact goes offline and leaves the list. The row does not pass
// to the neighbour that moved up into it: Delete asks for a choice and sends nothing.
TEST_F(ContactListTest, DeleteAfterTheChosenContactWentOfflineNamesNobodyElse) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND list = OpenContactList();
  ASSERT_NE(list, nullptr) << "no contact list";
  HWND listView = Control(list, kList);
  SendMenuCommand(list, kHideOfflineCommand);
  ASSERT_TRUE(WaitUntil([&] { return RowOf(list, "伊藤 恵子") < 0; }))
      << ::testing::PrintToString(ListViewRows(listView));
  const int hanako = RowOf(list, "佐藤 花子");
  ASSERT_GE(hanako, 0);
  ASSERT_TRUE(SelectListViewRow(listView, hanako));

  ASSERT_TRUE(SendSimControl("presence hanako.sato OFFLINE"));
  ASSERT_TRUE(WaitUntil([&] { return RowOf(list, "佐藤 花子") < 0; }))
      << ::testing::PrintToString(ListViewRows(listView));
  EXPECT_EQ(ListViewSelection(listView), -1) << ::testing::PrintToString(ListViewRows(listView));

  PressKey(listView, VK_DELETE);
  std::optional<MessageBoxInfo> box = WaitForBox("エラー");
  if (!box)
    box = FindMessageBox(parlino_.id, "削除確認");
  ASSERT_TRUE(box.has_value()) << "neither DE001 nor a question";
  EXPECT_EQ(box->text, "削除するユーザを選択してください。(Error:DE001)");
  PressMessageBoxButton(box->window, box->text.find("DE001") != std::string::npos ? IDOK : IDNO);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window); }));
  EXPECT_TRUE(SimCommands("SET USER").empty());
}

TEST_F(ContactListTest, ProfilesOfTwoUsersOneAfterTheOther) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND list = OpenContactList();
  ASSERT_NE(list, nullptr) << "no contact list";
  HWND listView = Control(list, kList);

  ASSERT_TRUE(SelectListViewRow(listView, RowOf(list, "佐藤 花子")));
  SendMenuCommand(list, kViewProfileCommand);
  HWND viewer = WaitForWindow(parlino_, "Parlino - hanako.satoのプロフィール");
  ASSERT_NE(viewer, nullptr) << "no viewer for hanako.sato";
  ASSERT_TRUE(WaitUntil([&] { return ControlText(viewer, kFullName) == "佐藤 花子"; }));
  EXPECT_EQ(ControlText(viewer, kHandle), "hanako.sato");
  EXPECT_EQ(ControlText(viewer, kSex), "女性");
  EXPECT_EQ(ControlText(viewer, kLanguage), "ja Japanese");
  EXPECT_EQ(ControlText(viewer, kCountry), "jp Japan");
  EXPECT_EQ(ControlText(viewer, kHomepage), "http://hanako.example/");
  EXPECT_EQ(ControlText(viewer, kAbout), "音声で Skype を使っています。");

  // Tab from the first field reads the next one out by its label.
  HWND field = FocusedControl(viewer);
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(::GetDlgCtrlID(field), kFullName);
  PressKey(field, VK_TAB);
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::string> lines = ReadTranscript(TranscriptPath());
    return std::find(lines.begin(), lines.end(), "SPEAK Skype名(N)　hanako.sato") != lines.end();
  })) << "heard: "
      << ::testing::PrintToString(ReadTranscript(TranscriptPath()));

  PressButton(viewer, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(viewer); }));

  // The next user, by Enter on the list: only what Skype says about him.
  ASSERT_TRUE(SelectListViewRow(listView, RowOf(list, "鈴木 一郎")));
  PressKey(listView, VK_RETURN);
  viewer = WaitForWindow(parlino_, "Parlino - ichiro.suzukiのプロフィール");
  ASSERT_NE(viewer, nullptr) << "no viewer for ichiro.suzuki";
  ASSERT_TRUE(WaitUntil([&] { return ControlText(viewer, kFullName) == "鈴木 一郎"; }));
  EXPECT_EQ(ControlText(viewer, kHandle), "ichiro.suzuki");
  EXPECT_EQ(ControlText(viewer, kSex), "男性");
  for (int notSet : {kLanguage, kCountry, kHomepage, kAbout})
    EXPECT_EQ(ControlText(viewer, notSet), "設定なし") << notSet;
  PressButton(viewer, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(viewer); }));
  EXPECT_TRUE(IsWindow(list));
}

}  // namespace
}  // namespace parlino::e2e
