// Parlino's whole life under Wine: refusing a second copy, attaching to the Skype simulator,
// the exit confirmation, and ending when the speech companion goes away.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

// Drives Parlino as a separate process through window messages and judges it by its message boxes,
// its exit code and the file Parlino.ini. Each test starts the companion first, then Parlino, and
// ends or disturbs it in a different way. The options file serves as evidence of how far an exit
// got: absent while Parlino runs or a question is open, and equal to kDefaultIni byte for byte,
// key order and line ends included, once it has ended.
constexpr char kDefaultIni[] =
    "[General]\r\nViewMode=1\r\nNoOffline=0\r\nnoskypewindow=0\r\nvideoautostart=0\r\n"
    "tasktray=0\r\nonlymessage=0\r\n";
constexpr char kExitQuestion[] = "Parlinoを終了してもよろしいですか？";
constexpr char kGe002[] =
    "Lumivoxが起動していません。本製品を動作させる為には、Lumivoxが起動している必要があります。"
    "(Error:GE002)";

class StartupFlowTest : public E2eTest {
 protected:
  // Starts Parlino with the companion running and waits for its main window.
  HWND StartRunningParlino(StartedProcess& parlino) {
    parlino = StartParlino();
    HWND main = WaitForWindow(parlino, "Parlino");
    // Not fatal, because gtest's ASSERT macros need a function returning void; callers check the
    // returned handle for null themselves.
    EXPECT_NE(main, nullptr) << "no main window";
    return main;
  }

  // Answers the exit confirmation of a running Parlino.
  void AnswerExitConfirmation(const StartedProcess& parlino, HWND main, int button) {
    SendSysCommand(main, SC_CLOSE);
    std::optional<MessageBoxInfo> box;
    // Fatal because box is still empty when the wait runs out, and the lines below dereference it.
    // The lambda assigns box on each poll, so it keeps the one that ended the wait.
    ASSERT_TRUE(WaitUntil([&] {
      return (box = FindMessageBox(parlino.id, "Parlino終了")).has_value();
    })) << "no exit confirmation";
    EXPECT_EQ(box->text, kExitQuestion);
    PressMessageBoxButton(box->window, button);
  }

  std::optional<std::string> Ini() { return ReadFileBytes(InFolder(L"Parlino.ini")); }
};

// Whether wanted occur in log in this order (other lines may come between).
bool InOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
  // Index of the next wanted line, moved on by at most one per log line. With wanted A, B the log
  // A, X, B takes it to 2 and passes, while B, A stops at 1 and fails. An empty wanted list
  // passes.
  std::size_t next = 0;
  for (const auto& line : log) {
    if (next < wanted.size() && line == wanted[next])
      ++next;
  }
  return next == wanted.size();
}

TEST_F(StartupFlowTest, SecondCopyRestoresTheFirstAndEndsWithoutAMessage) {
  PARLINO_E2E_REQUIRE_PARLINO();
  StartCompanion();
  StartedProcess first;
  HWND main = StartRunningParlino(first);
  ASSERT_NE(main, nullptr);
  SendSysCommand(main, SC_MINIMIZE);
  // Without this wait the later check for a restored window could pass on a window that had not
  // been minimised yet.
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(main) != FALSE; })) << "did not minimise";

  StartedProcess second = StartParlino();
  EXPECT_EQ(ProcessGroup::WaitForExit(second, 10000), 0) << "the second copy kept running";
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(main) == FALSE; })) << "the first was not restored";
  EXPECT_TRUE(ProcessGroup::IsRunning(first));
  EXPECT_TRUE(FindMessageBoxes(first.id).empty());
  EXPECT_FALSE(Ini().has_value());
}

TEST_F(StartupFlowTest, ExitConfirmationNoKeepsRunningAndYesWritesTheOptions) {
  PARLINO_E2E_REQUIRE_PARLINO();
  StartCompanion();
  StartedProcess parlino;
  HWND main = StartRunningParlino(parlino);
  ASSERT_NE(main, nullptr);

  AnswerExitConfirmation(parlino, main, IDNO);
  // The first box must be gone before the second close, or the next search could find it again
  // instead of the new one.
  ASSERT_TRUE(WaitUntil([&] { return FindMessageBoxes(parlino.id).empty(); }));
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
  EXPECT_FALSE(Ini().has_value());

  AnswerExitConfirmation(parlino, main, IDYES);
  EXPECT_EQ(ProcessGroup::WaitForExit(parlino, 10000), 0) << "Parlino kept running";
  // A missing file gives an empty optional, which equals no text, so this also fails if nothing
  // was written.
  EXPECT_EQ(Ini(), kDefaultIni);
}

// scripts/run's Ctrl+C: close-parlino.exe answers the exit confirmation, and the options are
// written as when the user closes Parlino.
TEST_F(StartupFlowTest, CloseParlinoEndsItAsTheCloseButtonDoes) {
  PARLINO_E2E_REQUIRE_PARLINO();
  StartCompanion();
  StartedProcess parlino;
  ASSERT_NE(StartRunningParlino(parlino), nullptr);

  StartedProcess closer =
      processes_.Start(WindowsPath(PARLINO_E2E_CLOSE_PARLINO_EXE), {}, Folder());
  ASSERT_NE(closer.id, 0u) << "close-parlino.exe did not start";
  EXPECT_EQ(ProcessGroup::WaitForExit(closer, 30000), 0);
  // close-parlino.exe has already exited here, so Parlino gets only one more second to be gone.
  EXPECT_EQ(ProcessGroup::WaitForExit(parlino, 1000), 0) << "Parlino kept running";
  EXPECT_EQ(Ini(), kDefaultIni);
}

TEST_F(StartupFlowTest, AttachesAsksTheStartupQueriesAndSaysGoodbye) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartCompanion();
  StartSimulator();
  StartedProcess parlino;
  HWND main = StartRunningParlino(parlino);
  ASSERT_NE(main, nullptr);

  const std::vector<std::string> queries = {"GET CURRENTUSERHANDLE", "GET USERSTATUS",
                                            "SEARCH FRIENDS", "SEARCH ACTIVECALLS"};
  EXPECT_TRUE(WaitUntil([&] { return InOrder(ReadSimLog(SimLogPath()), queries); }))
      << "the simulator did not receive the start-up queries in order";

  AnswerExitConfirmation(parlino, main, IDYES);
  EXPECT_EQ(ProcessGroup::WaitForExit(parlino, 10000), 0) << "Parlino kept running";
  EXPECT_EQ(Ini(), kDefaultIni);
  // InOrder looks for PING only after matching all four queries, so an earlier PING does not
  // count.
  std::vector<std::string> all = queries;
  all.push_back("PING");
  EXPECT_TRUE(InOrder(ReadSimLog(SimLogPath()), all)) << "no PING after the start-up queries";
}

TEST_F(StartupFlowTest, CompanionStoppingEndsParlinoWithTheOptionsSaved) {
  PARLINO_E2E_REQUIRE_PARLINO();
  StartedProcess companion = StartCompanion();
  StartedProcess parlino;
  // The main window must be up before the companion stops: a start without the companion shows the
  // same GE002 text but leaves no Parlino.ini.
  ASSERT_NE(StartRunningParlino(parlino), nullptr);

  EXPECT_NE(StopCompanion(companion), -1) << "the companion did not end";
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "エラー")).has_value(); }))
      << "no GE002 message after the companion ended";
  EXPECT_EQ(box->text, kGe002);
  EXPECT_FALSE(Ini().has_value());  // written only once the message is answered
  PressMessageBoxButton(box->window, IDOK);

  EXPECT_EQ(ProcessGroup::WaitForExit(parlino, 10000), 0) << "Parlino kept running";
  EXPECT_EQ(Ini(), kDefaultIni);
}

}  // namespace
}  // namespace parlino::e2e
