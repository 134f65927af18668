// Calls against a Skype that says no, says BUSY, or moves a call on while Parlino still asks
// about it: the simulator refuses a CALL to a name nobody has, reports a busy callee, lets a
// caller give up right after one of Parlino's questions, and answers a call in "Skype's own
// window". Each runs with replies sent inside Parlino's send, as Skype does, and the refusal and
// the caller giving up also with replies posted after it.
#include <algorithm>
#include <chrono>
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
constexpr int kCallButton = 1053;
constexpr int kPartnerName = 1135;
constexpr int kCallStatus = 1137;
constexpr int kList = 1003;
constexpr int kSelect = 1044;
constexpr int kRefuse = 1045;
constexpr int kOutgoingHistory = 32893;
constexpr char kOutgoingHistoryCaption[] = "Parlino - 発信履歴";
constexpr char kIncomingList[] = "Parlino - 着信一覧";

// A Skype without video, so that a call in progress reads "通話中" alone.
constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "video-default VIDEO_NONE\n"
    "status ONLINE\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact alice ONLINE Alice Liddell\n"
    "contact bob ONLINE Bob Builder\n"
    "on-call hanako.sato ring 0.5 busy 1.5\n";

enum class Replies { kNested, kPosted };

class CallPeerTest : public E2eTest {
 protected:
  // Parlino attached to the simulator and ready to call; its main window. The outgoing history
  // holds the names given, so that they can be called back.
  HWND Start(Replies replies, const std::vector<std::string>& history = {}) {
    std::string lines;
    for (const std::string& name : history)
      lines += "2026/12/01 10:00:00," + name + "\r\n";
    if (!history.empty()) {
      EXPECT_TRUE(WriteFileBytes(InFolder(L"HistoryOut.log"), lines));
    }
    StartCompanion();
    EXPECT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
    std::vector<std::wstring> options{L"--scenario", InFolder(L"world.txt")};
    if (replies == Replies::kPosted)
      options.push_back(L"--posted");
    StartSimulator(options);
    parlino_ = StartParlino();
    HWND main = WaitForWindow(parlino_, "Parlino: taro.yamada (オンライン)");
    EXPECT_NE(main, nullptr) << "Parlino did not attach";
    if (main != nullptr) {
      EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); }));
      // The questions that follow the attach are over once the contacts' presence is asked.
      EXPECT_TRUE(WaitUntil([&] { return !SimCommands("GET USER bob ONLINESTATUS").empty(); }));
    }
    return main;
  }

  // Calls back the only line of the outgoing history: its name becomes the partner shown.
  void CallBackFromHistory(HWND main, const std::string& name) {
    SendMenuCommand(main, kOutgoingHistory);
    HWND history = WaitForWindow(parlino_, kOutgoingHistoryCaption);
    ASSERT_NE(history, nullptr) << "no history window";
    ASSERT_TRUE(WaitUntil([&] { return ListViewRows(Control(history, kList)).size() == 1; }));
    ASSERT_TRUE(SelectListViewRow(Control(history, kList), 0));
    PressButton(history, kSelect);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(history); })) << "the history stayed open";
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kPartnerName) == name; }))
        << ControlText(main, kPartnerName);
  }

  bool Heard(const std::string& text) {
    return WaitUntil([&] {
      const std::vector<std::string> lines = ReadTranscript(TranscriptPath());
      return std::find(lines.begin(), lines.end(), "SPEAK " + text) != lines.end();
    });
  }
  std::vector<std::string> SimCommands(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    }
    return found;
  }
  std::vector<HWND> Windows(const std::string& caption) const {
    return FindTopLevelWindows({parlino_.id, "", caption, true});
  }
  static std::vector<std::string> Names(HWND list) {
    std::vector<std::string> names;
    for (const auto& row : ListViewRows(Control(list, kList)))
      names.push_back(row.at(0));
    return names;
  }

  // Skype refuses the CALL of a name it does not know: the call ends at once, and a call placed
  // afterwards in Skype's own window is not taken for it.
  void RefusedCall(Replies replies) {
    HWND main = Start(replies, {"ghost.user"});
    ASSERT_NE(main, nullptr);
    CallBackFromHistory(main, "ghost.user");
    PressButton(main, kCallButton);
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "呼び出し失敗"; }))
        << ControlText(main, kCallStatus);
    EXPECT_TRUE(Heard("呼び出しに失敗しました"));
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallButton) == "通話開始(&G)"; }))
        << ControlText(main, kCallButton);
    EXPECT_EQ(SimCommands("CALL "), std::vector<std::string>{"CALL ghost.user"});

    // A second press calls again; then a call placed in Skype's own window starts routing.
    PressButton(main, kCallButton);
    EXPECT_TRUE(WaitUntil([&] { return SimCommands("CALL ").size() == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallButton) == "通話開始(&G)"; }));
    ASSERT_TRUE(SendSimControl("send CALL 901 STATUS ROUTING"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(SimCommands("SET CALL").empty()) << "nothing is hung up on its behalf";
    EXPECT_EQ(ReadLines(InFolder(L"HistoryOut.log")),
              std::vector<std::string>{"2026/12/01 10:00:00,ghost.user"});
    EXPECT_EQ(ControlText(main, kCallStatus), "呼び出し失敗");
    EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
  }

  // The caller hangs up right after Skype told Parlino who calls; the count Parlino asks one
  // second later is never asked, no list opens, and the next call can be made.
  void CallerGivesUpMidQuestion(Replies replies) {
    HWND main = Start(replies, {"hanako.sato"});
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(SendSimControl("after-reply PARTNER_HANDLE hangup alice"));
    ASSERT_TRUE(SendSimControl("incoming-call alice 60"));
    ASSERT_TRUE(WaitUntil([&] { return !SimCommands("GET CALL").empty(); }));
    ASSERT_TRUE(WaitUntil([&] {
      for (const std::string& command : SimCommands("GET CALL")) {
        if (command.ends_with(" PARTNER_HANDLE"))
          return true;
      }
      return false;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    for (const std::string& command : SimCommands("GET CALL"))
      EXPECT_EQ(command.find("CONF_PARTICIPANTS_COUNT"), std::string::npos) << command;
    EXPECT_TRUE(Windows(kIncomingList).empty()) << "the list opened for a call that ended";

    CallBackFromHistory(main, "佐藤 花子");
    PressButton(main, kCallButton);
    EXPECT_TRUE(WaitUntil([&] { return SimCommands("CALL ").size() == 1; }));
    EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty()) << "CA003 for a call that ended";
  }

  StartedProcess parlino_;
};

TEST_F(CallPeerTest, SkypeRefusesTheCallOfAnUnknownNameInsideTheSend) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  RefusedCall(Replies::kNested);
}

TEST_F(CallPeerTest, SkypeRefusesTheCallOfAnUnknownNameAfterTheSend) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  RefusedCall(Replies::kPosted);
}

TEST_F(CallPeerTest, ACallerWhoGivesUpMidQuestionIsNotPresented) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  CallerGivesUpMidQuestion(Replies::kNested);
}

TEST_F(CallPeerTest, ACallerWhoGivesUpMidQuestionIsNotPresentedWithPostedReplies) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  CallerGivesUpMidQuestion(Replies::kPosted);
}

// A call answered in Skype's own window while Parlino asks about it is shown in progress, never
// as ringing; ending it from Parlino ends it.
TEST_F(CallPeerTest, ACallAnsweredInSkypesWindowMidQuestionShowsInProgress) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start(Replies::kNested);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("after-reply PARTNER_HANDLE answer-in-skype bob"));
  ASSERT_TRUE(SendSimControl("incoming-call bob 60"));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話中"; }))
      << ControlText(main, kCallStatus);
  EXPECT_EQ(ControlText(main, kPartnerName), "Bob Builder");
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  EXPECT_TRUE(Windows(kIncomingList).empty());
  EXPECT_EQ(ControlText(main, kCallStatus), "通話中");
  PressButton(main, kCallButton);
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話終了"; }))
      << ControlText(main, kCallStatus);
  const std::vector<std::string> sets = SimCommands("SET CALL ");
  ASSERT_EQ(sets.size(), 1u) << ::testing::PrintToString(sets);
  EXPECT_TRUE(sets[0].ends_with(" STATUS FINISHED"));
}

// Two calls ring; one is answered in Skype's own window: its row leaves the open list at once
// (the list follows every ringing call's change), and Refuse then refuses the other one.
TEST_F(CallPeerTest, TheIncomingListFollowsACallAnsweredInSkypesWindow) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start(Replies::kNested);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("incoming-call alice 60"));
  HWND list = WaitForWindow(parlino_, kIncomingList);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(SendSimControl("incoming-call bob 60"));
  ASSERT_TRUE(WaitUntil([&] { return Names(list).size() == 2; }))
      << ::testing::PrintToString(Names(list));
  ASSERT_TRUE(SendSimControl("answer-in-skype alice"));
  EXPECT_TRUE(WaitUntil([&] { return Names(list) == std::vector<std::string>{"Bob Builder"}; },
                        std::chrono::milliseconds(2500)))
      << ::testing::PrintToString(Names(list));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話中"; }));
  ASSERT_TRUE(SelectListViewRow(Control(list, kList), 0));
  PressButton(list, kRefuse);
  EXPECT_TRUE(WaitUntil([&] { return SimCommands("SET CALL ").size() == 1; }));
  const std::vector<std::string> sets = SimCommands("SET CALL ");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_TRUE(sets[0].ends_with(" STATUS FINISHED"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(list); }));
  EXPECT_EQ(ControlText(main, kCallStatus), "通話中") << "alice's call goes on";
}

// A one-to-one call to a busy callee ends with its own words and the button's start form.
TEST_F(CallPeerTest, ABusyCalleeEndsTheCallAndIsSaidSo) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start(Replies::kNested, {"hanako.sato"});
  ASSERT_NE(main, nullptr);
  CallBackFromHistory(main, "佐藤 花子");
  PressButton(main, kCallButton);
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "話し中"; }))
      << ControlText(main, kCallStatus);
  EXPECT_TRUE(Heard("相手は話し中です"));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallButton) == "通話開始(&G)"; }));
  EXPECT_TRUE(IsControlEnabled(main, kChoosePartner));
}

}  // namespace
}  // namespace parlino::e2e
