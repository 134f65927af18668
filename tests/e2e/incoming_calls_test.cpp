// Incoming calls and the call history against the Skype simulator: the incoming call list on
// its own thread (answer with the hold question, refuse, the caller giving up, exiting while it
// is open, Skype telling again that a listed call rings) and the history those calls leave (a
// line deleted, a partner called back).
#include <cstdio>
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

constexpr int kList = 1003;
constexpr int kAnswer = 1044;
constexpr int kPartnerName = 1135;
constexpr int kCallStatus = 1137;
constexpr int kIncomingHistory = 32894;
constexpr char kIncomingList[] = "Parlino - 着信一覧";
constexpr char kIncomingHistoryCaption[] = "Parlino - 着信履歴";

// A Skype without video, so that a call in progress reads "通話中" alone.
constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "video-default VIDEO_NONE\n"
    "status ONLINE\n"
    "contact alice ONLINE Alice Liddell\n"
    "contact bob ONLINE Bob Builder\n";

// The call id of "SET CALL <id> STATUS ...".
std::string CallIdOf(const std::string& command) {
  const std::size_t begin = std::string("SET CALL ").size();
  return command.substr(begin, command.find(' ', begin) - begin);
}

class IncomingCallsTest : public E2eTest {
 protected:
  // Parlino attached to a simulator holding kWorld; its main window.
  HWND StartAttached() {
    StartCompanion();
    EXPECT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
    StartSimulator({L"--scenario", InFolder(L"world.txt")});
    parlino_ = StartParlino();
    HWND main = WaitForWindow(parlino_, "Parlino");
    EXPECT_NE(main, nullptr) << "no main window";
    EXPECT_TRUE(WaitUntil([&] { return WindowText(main) == "Parlino: taro.yamada (オンライン)"; }))
        << WindowText(main);
    // The questions that follow the attach are over once the contacts' presence is asked (a
    // call ringing in while the attach still looks for running calls is a case of its own).
    EXPECT_TRUE(WaitUntil([&] { return !SimCommands("GET USER bob ONLINESTATUS").empty(); }));
    return main;
  }

  std::vector<HWND> Windows(const std::string& caption) const {
    return FindTopLevelWindows({parlino_.id, "", caption, true});
  }
  // The incoming call list once it shows a row (its window exists a moment before that).
  HWND ShownList() {
    HWND list = WaitForWindow(parlino_, kIncomingList);
    if (list != nullptr) {
      EXPECT_TRUE(WaitUntil([&] { return !Names(list).empty(); }));
    }
    return list;
  }
  HWND Ringing(const std::string& caller) {
    EXPECT_TRUE(SendSimControl("incoming-call " + caller + " 60"));
    return ShownList();
  }
  static std::vector<std::string> Names(HWND dialog) {
    std::vector<std::string> names;
    for (const auto& row : ListViewRows(Control(dialog, kList)))
      names.push_back(row.at(0) + "|" + row.at(1));
    return names;
  }
  std::optional<MessageBoxInfo> WaitForBox(const std::string& caption) {
    std::optional<MessageBoxInfo> box;
    WaitUntil([&] { return (box = FindMessageBox(parlino_.id, caption)).has_value(); });
    return box;
  }
  // The commands the simulator received that begin with prefix, in order.
  std::vector<std::string> SimCommands(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    }
    return found;
  }
  bool Spoken(const std::string& text) const {
    for (const std::string& line : ReadTranscript(TranscriptPath())) {
      if (line == "SPEAK " + text)
        return true;
    }
    return false;
  }

  // alice rings in and is answered from the list; then bob rings in and answer is pressed:
  // the hold question that follows.
  std::optional<MessageBoxInfo> AnswerAliceThenBob(HWND main) {
    HWND list = Ringing("alice");
    if (list == nullptr)
      return std::nullopt;
    EXPECT_NE(GetWindowThreadProcessId(list, nullptr), GetWindowThreadProcessId(main, nullptr));
    EXPECT_EQ(Names(list), std::vector<std::string>{"Alice Liddell|着信中"});
    PressButton(list, kAnswer);
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話中"; }));
    EXPECT_TRUE(WaitUntil([&] { return Windows(kIncomingList).empty(); }));
    list = Ringing("bob");
    if (list == nullptr)
      return std::nullopt;
    PressButton(list, kAnswer);
    return WaitForBox("着信確認");
  }

  StartedProcess parlino_;
};

// alice's call is answered; bob rings in during it: the hold question, and Yes holds alice's
// call before bob's is answered, while the main window keeps answering.
TEST_F(IncomingCallsTest, AnswerDuringAnotherCallHoldsItFirst) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartAttached();
  ASSERT_NE(main, nullptr);

  std::optional<MessageBoxInfo> question = AnswerAliceThenBob(main);
  ASSERT_TRUE(question.has_value()) << "no hold question";
  EXPECT_EQ(question->text, "現在の通話を保留にして着信しますか？");
  // The main window's thread is not held up by the list or its question.
  EXPECT_EQ(ControlText(main, kPartnerName), "Alice Liddell");
  SendSysCommand(main, SC_MINIMIZE);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(main) != FALSE; }));
  SendSysCommand(main, SC_RESTORE);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(main) == FALSE; }));

  PressMessageBoxButton(question->window, IDYES);
  ASSERT_TRUE(WaitUntil([&] { return SimCommands("SET CALL").size() == 3; }));
  // alice's call answered, then held, then bob's answered.
  const std::string alice = CallIdOf(SimCommands("SET CALL")[0]);
  EXPECT_EQ(SimCommands("SET CALL"),
            (std::vector<std::string>{
                "SET CALL " + alice + " STATUS INPROGRESS", "SET CALL " + alice + " STATUS ONHOLD",
                "SET CALL " + CallIdOf(SimCommands("SET CALL")[2]) + " STATUS INPROGRESS"}));
  EXPECT_NE(CallIdOf(SimCommands("SET CALL")[2]), alice);
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kPartnerName) == "Bob Builder"; }));
  EXPECT_TRUE(WaitUntil([&] { return Windows(kIncomingList).empty(); }));

  // Both calls are in the incoming history (written by the history's own thread, soon after);
  // one line deleted leaves the other's bytes.
  EXPECT_TRUE(WaitUntil([&] { return ReadLines(InFolder(L"HistoryIn.log")).size() == 2; }));
  const std::optional<std::string> history = ReadFileBytes(InFolder(L"HistoryIn.log"));
  ASSERT_TRUE(history.has_value());
  const std::vector<std::string> lines = ReadLines(InFolder(L"HistoryIn.log"));
  ASSERT_EQ(lines.size(), 2u) << *history;
  EXPECT_EQ(lines[0].substr(19), ",alice");
  EXPECT_EQ(lines[1].substr(19), ",bob");
  EXPECT_EQ(*history, lines[0] + "\r\n" + lines[1] + "\r\n");

  SendMenuCommand(main, kIncomingHistory);
  HWND historyWindow = WaitForWindow(parlino_, kIncomingHistoryCaption);
  ASSERT_NE(historyWindow, nullptr);
  const auto rows = ListViewRows(Control(historyWindow, kList));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at(1), lines[1].substr(0, 16));  // newest first, without the seconds
  // Select the first row (bob) from the keyboard and delete it.
  HWND listControl = Control(historyWindow, kList);
  PostMessageW(historyWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(listControl), TRUE);
  PressKey(listControl, VK_HOME);
  PressKey(listControl, VK_DELETE);
  std::optional<MessageBoxInfo> confirm = WaitForBox("履歴１件削除");
  ASSERT_TRUE(confirm.has_value()) << "no delete question";
  PressMessageBoxButton(confirm->window, IDYES);
  EXPECT_TRUE(WaitUntil([&] { return ListViewRows(Control(historyWindow, kList)).size() == 1; }));
  EXPECT_EQ(ReadFileBytes(InFolder(L"HistoryIn.log")), lines[0] + "\r\n");

  // Calling back alice, whose call is on hold, shows that call.
  PressKey(listControl, VK_HOME);
  PressButton(historyWindow, kAnswer);
  EXPECT_TRUE(WaitUntil([&] { return Windows(kIncomingHistoryCaption).empty(); }));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kPartnerName) == "Alice Liddell"; }));
  EXPECT_EQ(ControlText(main, kCallStatus), "保留");
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino_));
}

// Two calls ringing at once share one list; one is refused (and announced); the other caller
// giving up closes the list.
TEST_F(IncomingCallsTest, TwoRingingCallsOneRefusedTheOtherGivesUp) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartAttached();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("incoming-call alice 60"));
  ASSERT_TRUE(SendSimControl("incoming-call bob 60"));
  HWND list = ShownList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Names(list).size() == 2; })) << Names(list).size();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alice Liddell|着信中", "Bob Builder|着信中"}));
  EXPECT_EQ(Windows(kIncomingList).size(), 1u);

  // Down to bob, then Alt+Page Down.
  HWND listControl = Control(list, kList);
  PressKey(listControl, VK_DOWN);
  PostMessageW(listControl, WM_SYSKEYDOWN, VK_NEXT, 1 | (1 << 29));
  ASSERT_TRUE(WaitUntil([&] { return Spoken("Bob Builder からの着信を応答拒否しました。"); }))
      << ::testing::PrintToString(ReadTranscript(TranscriptPath()));
  EXPECT_EQ(SimCommands("SET CALL").size(), 1u);
  EXPECT_TRUE(WaitUntil([&] { return Windows(kIncomingList).empty(); }));

  // The list again, for alice alone; she gives up and it closes by itself within 3 s.
  SendMenuCommand(main, 32865);
  list = ShownList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(list), std::vector<std::string>{"Alice Liddell|着信中"});
  ASSERT_TRUE(SendSimControl("hangup alice"));
  EXPECT_TRUE(
      WaitUntil([&] { return Windows(kIncomingList).empty(); }, std::chrono::milliseconds(6000)));
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

// Skype tells again that alice's call rings once Parlino has listed it: the call stays listed,
// its announcement goes on, and it is answered from the list.
TEST_F(IncomingCallsTest, ARepeatedRingingKeepsTheCallListedAnnouncedAndAnswerable) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartAttached();
  ASSERT_NE(main, nullptr);
  HWND list = Ringing("alice");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(list), std::vector<std::string>{"Alice Liddell|着信中"});
  const std::vector<std::string> asked = SimCommands("GET CALL ");
  ASSERT_FALSE(asked.empty());
  const std::string id = asked.front().substr(9, asked.front().find(' ', 9) - 9);
  auto announcements = [&] {
    std::size_t count = 0;
    for (const std::string& line : ReadTranscript(TranscriptPath()))
      count += line == "SPEAK Alice Liddellさんから着信です" ? 1 : 0;
    return count;
  };
  ASSERT_TRUE(WaitUntil([&] { return announcements() > 0; }));
  const std::size_t before = announcements();

  ASSERT_TRUE(SendSimControl("send CALL " + id + " STATUS RINGING"));
  // The announcement comes again within its period of 5 s.
  EXPECT_TRUE(WaitUntil([&] { return announcements() > before; }, std::chrono::milliseconds(8000)))
      << ::testing::PrintToString(ReadTranscript(TranscriptPath()));
  ASSERT_TRUE(IsWindow(list));
  EXPECT_EQ(Names(list), std::vector<std::string>{"Alice Liddell|着信中"});
  PressButton(list, kAnswer);
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallStatus) == "通話中"; }));
  EXPECT_EQ(SimCommands("SET CALL"),
            std::vector<std::string>{"SET CALL " + id + " STATUS INPROGRESS"});
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

// A conference ringing in is told as one, by its host's name, again while it rings; the list
// says that it is a conference and of how many.
TEST_F(IncomingCallsTest, AConferenceRingingInIsToldByItsHostAndListedWithItsSize) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartAttached();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("incoming-conference alice bob"));
  HWND list = ShownList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(list), std::vector<std::string>{"Alice Liddell|会議の着信（2人）"});
  auto announcements = [&] {
    std::size_t count = 0;
    for (const std::string& line : ReadTranscript(TranscriptPath()))
      count += line == "SPEAK Alice Liddellさんから会議の着信です" ? 1 : 0;
    return count;
  };
  EXPECT_TRUE(WaitUntil([&] { return announcements() >= 2; }, std::chrono::milliseconds(12000)))
      << ::testing::PrintToString(ReadTranscript(TranscriptPath()));
  EXPECT_FALSE(Spoken("Alice Liddellさんから着信です")) << "told as a call of one";
}

// Exiting while the list and its hold question are open ends the program cleanly.
TEST_F(IncomingCallsTest, ExitWhileTheListAndItsQuestionAreOpen) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartAttached();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(AnswerAliceThenBob(main).has_value()) << "no hold question";

  SendSysCommand(main, SC_CLOSE);
  std::optional<MessageBoxInfo> exit = WaitForBox("Parlino終了");
  ASSERT_TRUE(exit.has_value()) << "no exit confirmation";
  PressMessageBoxButton(exit->window, IDYES);
  EXPECT_EQ(ProcessGroup::WaitForExit(parlino_, 10000), 0);
  // Nothing was answered on the way out.
  EXPECT_EQ(SimCommands("SET CALL").size(), 1u);
}

// A history file edited by hand to a million lines, with empty lines, a line without a comma,
// a line over 4 KB and bytes that are no text, opens at once with its newest 100 lines and is
// cut to 100 lines by the next call. The time it took is printed (a figure, not a limit).
TEST_F(IncomingCallsTest, AHandEditedHistoryOfAMillionLinesOpensAndIsCutByTheNextCall) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  std::string bytes;
  for (int i = 0; i < 1000000; ++i)
    bytes += "2009/01/31 08:05:09,user" + std::to_string(i) + "\r\n";
  bytes += "\r\nno comma\r\n," + std::string(5000, 'x') + "\r\n2009/01/31 08:05:10,\x82\xff\r\n";
  ASSERT_TRUE(WriteFileBytes(InFolder(L"HistoryIn.log"), bytes));
  HWND main = StartAttached();
  ASSERT_NE(main, nullptr);

  const DWORD asked = GetTickCount();
  SendMenuCommand(main, kIncomingHistory);
  ASSERT_TRUE(WaitUntil([&] { return !Windows(kIncomingHistoryCaption).empty(); }));
  const DWORD visible = GetTickCount() - asked;
  HWND history = Windows(kIncomingHistoryCaption).at(0);
  ASSERT_TRUE(WaitUntil([&] { return ListViewRows(Control(history, kList)).size() == 100; }));
  const DWORD opened = GetTickCount() - asked;
  RecordProperty("history_open_ms", static_cast<int>(opened));
  std::printf(
      "history of 1,000,000 lines: window shown after %lu ms, its 100 rows read after %lu ms\n",
      static_cast<unsigned long>(visible), static_cast<unsigned long>(opened));
  EXPECT_EQ(ListViewRows(Control(history, kList))[0].at(0), "no comma");
  PressButton(history, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return Windows(kIncomingHistoryCaption).empty(); }));
  // Opened again, once the start-up's work is surely done.
  const DWORD askedAgain = GetTickCount();
  SendMenuCommand(main, kIncomingHistory);
  ASSERT_TRUE(WaitUntil([&] { return !Windows(kIncomingHistoryCaption).empty(); }));
  std::printf("history of 1,000,000 lines: window shown again after %lu ms\n",
              static_cast<unsigned long>(GetTickCount() - askedAgain));
  PressButton(Windows(kIncomingHistoryCaption).at(0), IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return Windows(kIncomingHistoryCaption).empty(); }));

  // The ringing notice to the list on the screen, measured from the last question the main
  // window asks about the call (its display name) to the list's window with the call's row: for
  // alice, whose ring also cuts the million lines, and for bob, with the history at 100 lines.
  for (const char* caller : {"alice", "bob"}) {
    const std::size_t asked = SimCommands("GET CALL").size();
    ASSERT_TRUE(SendSimControl(std::string("incoming-call ") + caller + " 60"));
    DWORD lastQuestion = 0;
    ASSERT_TRUE(WaitUntil([&] {
      const std::vector<std::string> gets = SimCommands("GET CALL");
      for (std::size_t i = asked; i < gets.size(); ++i) {
        if (gets[i].find("PARTNER_DISPNAME") != std::string::npos)
          return (lastQuestion = GetTickCount()) != 0;
      }
      return false;
    }));
    ASSERT_TRUE(WaitUntil([&] { return !Windows(kIncomingList).empty(); }));
    const DWORD visible = GetTickCount() - lastQuestion;
    ASSERT_TRUE(WaitUntil([&] {
      const std::vector<HWND> lists = Windows(kIncomingList);
      return !lists.empty() && Names(lists[0]).size() == (caller[0] == 'a' ? 1u : 2u);
    }));
    const DWORD shown = GetTickCount() - lastQuestion;
    std::printf(
        "incoming call from %s: list window shown %lu ms after its display name was asked\n",
        caller, static_cast<unsigned long>(visible));
    RecordProperty(std::string("incoming_list_shown_ms_") + caller, static_cast<int>(shown));
    std::printf("incoming call from %s listed %lu ms after its display name was asked\n", caller,
                static_cast<unsigned long>(shown));
    // Closed again, so that the next call opens a new window.
    PressButton(Windows(kIncomingList).at(0), IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return Windows(kIncomingList).empty(); }));
  }

  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::string> written = ReadLines(InFolder(L"HistoryIn.log"));
    return !written.empty() && written.back().ends_with(",bob");
  }));
  const std::vector<std::string> lines = ReadLines(InFolder(L"HistoryIn.log"));
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[93], "2009/01/31 08:05:09,user999999");
  EXPECT_EQ(lines[94], "");
  EXPECT_EQ(lines[95], "no comma");
  EXPECT_EQ(lines[96], "," + std::string(5000, 'x'));
  EXPECT_EQ(lines[97], "2009/01/31 08:05:10,\x82\xff");
  EXPECT_EQ(lines[98].substr(19), ",alice");
  EXPECT_EQ(lines[99].substr(19), ",bob");
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino_));
}

}  // namespace
}  // namespace parlino::e2e
