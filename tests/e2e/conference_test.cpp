// Conferences as the user runs them, against the Skype simulator: participants chosen in the
// participant dialog (buttons and Enter), the conference started in the status window, its legs
// connecting, ringing and in progress, a busy leg and a participant hanging up, hold and resume
// of all legs, the read-out keys, the end with its question and the window closing itself, and
// Skype logging out while the window is open.
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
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

constexpr int kChoosePartner = 1117;
constexpr int kChooseParticipantsCommand = 32817;
constexpr int kContacts = 1003;
constexpr int kInvitees = 1004;
constexpr int kAdd = 1001;
constexpr int kRemove = 1002;
constexpr int kConfirm = 1044;
constexpr int kCount = 1114;
constexpr int kTime = 1115;
constexpr int kStartEnd = 1002;
constexpr int kHoldCommand = 32818;
constexpr int kResumeCommand = 32819;
constexpr int kNameIds[] = {1065, 1056, 1058, 1066, 1068, 1073, 1077, 1079, 1081, 1083};
constexpr int kStateIds[] = {1069, 1057, 1059, 1067, 1070, 1074, 1078, 1080, 1082, 1084};

// hanako answers at 3 s, ichiro at 2 s, keiko at 4 s; kenta is busy (refuses at 2.5 s). Skype
// answers the CALL inside its send.
constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "habit late-call-answers off\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact ichiro.suzuki ONLINE 鈴木 一郎\n"
    "contact keiko.ito ONLINE 伊藤 & 恵子\n"
    "contact kenta.tanaka ONLINE 田中 健太\n"
    "on-call hanako.sato ring 1 answer 3\n"
    "on-call ichiro.suzuki ring 1 answer 2\n"
    "on-call keiko.ito ring 1.5 answer 4\n"
    "on-call kenta.tanaka ring 1 refuse 2.5\n";

using Rows = std::vector<std::vector<std::string>>;
using Row = std::pair<std::string, std::string>;

class ConferenceTest : public E2eTest {
 protected:
  HWND Start() { return StartAttachedToWorld(kWorld, parlino_); }

  // Invites the contact shown as `shown`: with the Add button, or with Enter in the list.
  void Invite(HWND dialog, const std::string& shown, bool withEnter) {
    HWND list = Control(dialog, kContacts);
    const Rows rows = ListViewRows(list);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& cells) { return cells.at(0) == shown; });
    ASSERT_NE(row, rows.end()) << ::testing::PrintToString(rows);
    const std::size_t before = ListViewRows(Control(dialog, kInvitees)).size();
    ASSERT_TRUE(SelectListViewRow(list, static_cast<int>(row - rows.begin())));
    if (withEnter) {
      PressKey(list, VK_RETURN);
    } else {
      PressButton(dialog, kAdd);
    }
    ASSERT_TRUE(WaitUntil([&] {
      return ListViewRows(Control(dialog, kInvitees)).size() == before + 1;
    })) << "not invited: "
        << shown;
  }

  // The participant dialog opened from the main window, once it lists the contacts.
  HWND OpenParticipants(HWND main) {
    SendMenuCommand(main, kChooseParticipantsCommand);
    HWND dialog = WaitForWindow(parlino_, "Parlino - 会議参加者の選択");
    if (dialog != nullptr) {
      EXPECT_TRUE(WaitUntil([&] { return ListViewRows(Control(dialog, kContacts)).size() == 4; }))
          << ::testing::PrintToString(ListViewRows(Control(dialog, kContacts)));
    }
    return dialog;
  }

  // Chooses the four contacts (kenta last) and confirms; the status window that opens.
  HWND SetUpConference(HWND main) {
    HWND dialog = OpenParticipants(main);
    if (dialog == nullptr)
      return nullptr;
    EXPECT_FALSE(IsControlEnabled(dialog, kRemove));
    EXPECT_FALSE(IsControlEnabled(dialog, kConfirm));
    Invite(dialog, "佐藤 花子", false);
    EXPECT_TRUE(IsControlEnabled(dialog, kRemove));
    EXPECT_FALSE(IsControlEnabled(dialog, kConfirm));
    Invite(dialog, "鈴木 一郎", true);
    Invite(dialog, "伊藤 & 恵子", false);
    Invite(dialog, "田中 健太", false);
    EXPECT_TRUE(IsControlEnabled(dialog, kConfirm));
    EXPECT_EQ(ListViewRows(Control(dialog, kInvitees)),
              (Rows{{"佐藤 花子"}, {"鈴木 一郎"}, {"伊藤 & 恵子"}, {"田中 健太"}}));
    PressButton(dialog, kConfirm);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << "the dialog stayed open";
    return WaitForWindow(parlino_, "Parlino - 会議ステータス");
  }

  Row RowOf(HWND window, int k) {
    return {ControlText(window, kNameIds[k]), ControlText(window, kStateIds[k])};
  }

  // Waits until the state of the row showing `name` reads `state`, collecting what it read.
  bool StateBecomes(HWND window, const std::string& name, const std::string& state) {
    return WaitUntil([&] {
      for (int k = 0; k < 10; ++k) {
        const Row row = RowOf(window, k);
        if (row.first != name)
          continue;
        auto& seen = seen_[name];
        if (seen.empty() || seen.back() != row.second)
          seen.push_back(row.second);
        return row.second == state;
      }
      return false;
    });
  }

  bool Heard(const std::string& text) {
    return WaitUntil([&] {
      const std::vector<std::string> lines = ReadTranscript(TranscriptPath());
      return std::find(lines.begin(), lines.end(), "SPEAK " + text) != lines.end();
    });
  }

  std::vector<std::string> SimCommands(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    }
    return found;
  }

  std::string RowsText(HWND window) {
    std::string text;
    for (int k = 0; k < 10; ++k)
      text += "[" + RowOf(window, k).first + "|" + RowOf(window, k).second + "]";
    return text + " " + ControlText(window, kCount);
  }

  // The end from the status window: the question, answered yes, the announcement and the window
  // closing itself.
  void EndTheConference(HWND status) {
    PressButton(status, kStartEnd);
    std::optional<MessageBoxInfo> box;
    ASSERT_TRUE(
        WaitUntil([&] { return (box = FindMessageBox(parlino_.id, "会議終了")).has_value(); }));
    EXPECT_EQ(box->text, "会議を終了してよろしいですか？");
    PressMessageBoxButton(box->window, IDYES);
    EXPECT_TRUE(Heard("会議が終了したので、会議ステータス画面を閉じます"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(status); }, std::chrono::milliseconds(10000)))
        << "the window did not close itself";
  }

  // The hang-ups sent to Skype.
  std::vector<std::string> Finishes() {
    std::vector<std::string> found;
    for (const std::string& line : SimCommands("SET CALL "))
      if (line.ends_with(" STATUS FINISHED"))
        found.push_back(line);
    return found;
  }

  // The running conference's three members in progress (kenta's busy leg gone).
  void StartAndWaitForThreeInProgress(HWND status) {
    PressButton(status, kStartEnd);
    ASSERT_TRUE(WaitUntil([&] { return ControlText(status, kStartEnd) == "会議終了(&E)"; }));
    EXPECT_EQ(SimCommands("CALL "),
              std::vector<std::string>{"CALL hanako.sato, ichiro.suzuki, keiko.ito, kenta.tanaka"});
    ASSERT_TRUE(StateBecomes(status, "佐藤 花子", "通話中")) << RowsText(status);
    ASSERT_TRUE(StateBecomes(status, "鈴木 一郎", "通話中")) << RowsText(status);
    ASSERT_TRUE(StateBecomes(status, "伊藤 & 恵子", "通話中")) << RowsText(status);
    ASSERT_TRUE(WaitUntil([&] { return ControlText(status, kCount) == "参加者： 3人"; }))
        << RowsText(status);
  }

  StartedProcess parlino_;
  std::map<std::string, std::vector<std::string>> seen_;
};

TEST_F(ConferenceTest, ThreePartyConferenceFromChoiceToItsEnd) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND status = SetUpConference(main);
  ASSERT_NE(status, nullptr) << "no conference status window";

  EXPECT_EQ(RowOf(status, 0), (Row{"佐藤 花子", "停止"}));
  EXPECT_EQ(RowOf(status, 2), (Row{"伊藤 & 恵子", "停止"})) << "the & is shown as it is";
  EXPECT_EQ(RowOf(status, 4), (Row{"", ""}));
  EXPECT_EQ(ControlText(status, kCount), "参加者： 4人");
  EXPECT_EQ(ControlText(status, kStartEnd), "会議開始(&G)");

  StartAndWaitForThreeInProgress(status);
  // The leg moves only forward; where the first look at the row falls (still 停止, or 接続中
  // already) depends on how quickly Skype answered the CALL.
  const std::vector<std::string> forward = {"停止", "接続中", "呼出中", "通話中"};
  const std::vector<std::string>& hanako = seen_["佐藤 花子"];
  auto step = forward.begin();
  for (const std::string& state : hanako) {
    step = std::find(step, forward.end(), state);
    ASSERT_NE(step, forward.end()) << ::testing::PrintToString(hanako);
  }
  EXPECT_NE(std::find(hanako.begin(), hanako.end(), "呼出中"), hanako.end())
      << ::testing::PrintToString(hanako);
  EXPECT_EQ(RowOf(status, 3), (Row{"", ""})) << "the busy leg left its row";
  std::string firstTime;
  EXPECT_TRUE(WaitUntil([&] {
    firstTime = ControlText(status, kTime);
    return firstTime.rfind("会議時間： 00:00:", 0) == 0;
  })) << firstTime;
  EXPECT_TRUE(WaitUntil([&] { return ControlText(status, kTime) != firstTime; }))
      << "the time stands still";

  // The keys read the window, whatever has the focus.
  HWND focus = FocusedControl(status);
  ASSERT_NE(focus, nullptr);
  PressKey(focus, 'C');
  EXPECT_TRUE(Heard("参加者： 3人"));
  PressKey(focus, '2');
  EXPECT_TRUE(Heard("鈴木 一郎 通話中"));
  PressKey(focus, '0');
  EXPECT_TRUE(Heard(" ")) << "row 10 is empty";

  // ichiro hangs up: keiko moves up, the count drops.
  ASSERT_TRUE(SendSimControl("hangup ichiro.suzuki"));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(status, kCount) == "参加者： 2人"; }))
      << RowsText(status);
  EXPECT_TRUE(Heard("鈴木 一郎さんが会議から抜けました"));
  EXPECT_TRUE(WaitUntil([&] {
    return RowOf(status, 1) == Row{"伊藤 & 恵子", "通話中"};
  })) << RowsText(status);
  EXPECT_EQ(RowOf(status, 2), (Row{"", ""}));

  // Hold and resume of every leg.
  SendMenuCommand(status, kHoldCommand);
  EXPECT_TRUE(StateBecomes(status, "佐藤 花子", "保留")) << RowsText(status);
  EXPECT_TRUE(StateBecomes(status, "伊藤 & 恵子", "保留")) << RowsText(status);
  SendMenuCommand(status, kResumeCommand);
  EXPECT_TRUE(StateBecomes(status, "佐藤 花子", "通話中")) << RowsText(status);
  EXPECT_TRUE(StateBecomes(status, "伊藤 & 恵子", "通話中")) << RowsText(status);
  EXPECT_FALSE(FindMessageBox(parlino_.id, "エラー").has_value()) << "no error box";

  // The end: the question, one finish per leg, the announcement and the window closing itself.
  EndTheConference(status);
  const std::vector<std::string> finishes = Finishes();
  EXPECT_EQ(finishes.size(), 2u) << ::testing::PrintToString(finishes);
  EXPECT_EQ(SimCommands("SET CALL ").size(), 6u)
      << "two holds, two resumes, two finishes: "
      << ::testing::PrintToString(SimCommands("SET CALL "));
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino_));
}

// The participant dialog on its own: removing an invitee, Confirm refused with fewer than two.
TEST_F(ConferenceTest, ParticipantDialogRemoveAndTooFew) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND dialog = OpenParticipants(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ControlText(dialog, 1112), "会議招待リスト(&M)\r\n(最高10人＋主催者)");
  Invite(dialog, "佐藤 花子", true);
  Invite(dialog, "鈴木 一郎", false);
  ASSERT_TRUE(SelectListViewRow(Control(dialog, kInvitees), 0));
  PressButton(dialog, kRemove);
  ASSERT_TRUE(WaitUntil([&] { return ListViewRows(Control(dialog, kInvitees)).size() == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return !IsControlEnabled(dialog, kConfirm); }));
  EXPECT_EQ(ListViewRows(Control(dialog, kContacts)).back().at(0), "佐藤 花子")
      << "back at the end of the list";
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kConfirm, BN_CLICKED), 0);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino_.id, "エラー")).has_value(); }));
  EXPECT_EQ(box->text, "会議参加者を最低2名選択してください。(Error:CA002)");
  PressMessageBoxButton(box->window, IDOK);
  PressButton(dialog, IDCANCEL);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(SimCommands("CALL ").empty()) << "the dialog itself calls nobody";
}

// Skype's user logs out while the conference runs: the window freezes, says why and closes.
TEST_F(ConferenceTest, LogoutWhileTheStatusWindowIsOpenClosesIt) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND status = SetUpConference(main);
  ASSERT_NE(status, nullptr) << "no conference status window";
  StartAndWaitForThreeInProgress(status);

  // The main window tells of the logout in a box of its own; the status window, frozen,
  // announces its closing meanwhile and is gone once that box is answered.
  ASSERT_TRUE(SendSimControl("logout"));
  EXPECT_TRUE(WaitUntil([&] { return !IsControlEnabled(status, kStartEnd); }))
      << "the window did not freeze";
  EXPECT_TRUE(Heard("会議が終了したので、会議ステータス画面を閉じます"));
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(
      WaitUntil([&] { return (box = FindMessageBox(parlino_.id, "Skype終了")).has_value(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(5500));  // past the closing
  PressMessageBoxButton(box->window, IDOK);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(status); })) << "the window did not close itself";
  EXPECT_TRUE(WaitUntil([&] { return !IsControlEnabled(main, kChoosePartner); }));
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino_));
}

// The Skype user calls jiro, who is no contact, from Skype's own window just before Skype answers
// the conference's CALL, and that call routes first: it is no leg of the conference, which keeps
// its invitees' legs, ends with them and leaves jiro's call alone.
TEST_F(ConferenceTest, ACallFromSkypesWindowBeforeTheConferenceIsAnsweredIsNoLegOfIt) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartAttachedToWorld(std::string(kWorld) +
                                       "user jiro.kimura ONLINE 木村 次郎\n"
                                       "on-call jiro.kimura ring 1 answer 2\n",
                                   parlino_);
  ASSERT_NE(main, nullptr);
  HWND status = SetUpConference(main);
  ASSERT_NE(status, nullptr) << "no conference status window";
  ASSERT_TRUE(SendSimControl("before-answer CALL call-in-skype jiro.kimura"));
  StartAndWaitForThreeInProgress(status);
  for (int k = 0; k < 10; ++k)
    EXPECT_NE(RowOf(status, k).first, "木村 次郎") << RowsText(status);

  EndTheConference(status);
  EXPECT_EQ(Finishes().size(), 3u) << ::testing::PrintToString(Finishes());
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino_));
}

}  // namespace
}  // namespace parlino::e2e
