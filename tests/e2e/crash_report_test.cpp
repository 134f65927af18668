// The crash report: a program that ends in std::terminate, abort() or a Windows exception
// nobody handles leaves one report in crash.log saying why, on which thread and where; a normal
// end writes nothing. crash-report-probe.exe installs the report as Parlino.exe does.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/wide_text.h"

namespace parlino::e2e {
namespace {

constexpr char kProbeExe[] = PARLINO_E2E_CRASH_PROBE_EXE;
constexpr char kHeading[] = "Parlino crash report, ";
constexpr char kProbeFrame[] = "crash-report-probe.exe+0x";

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class CrashReportTest : public E2eTest {};

TEST_F(CrashReportTest, EachWayOfEndingLeavesOneReportOrNone) {
  struct Case {
    const wchar_t* how;
    std::vector<std::string> lines;  // each expected somewhere in the report
    std::int64_t exitCode;           // -1: not checked
  };
  const Case cases[] = {
      // The exit code stays what the runtime gives for abort() and std::terminate.
      {L"terminate",
       {"reason: std::terminate", "exception type: std::runtime_error", "what(): probe failure\r\n",
        "(the user-interface thread)", kProbeFrame},
       3},
      {L"worker-terminate",
       {"reason: std::terminate", "what(): probe failure on a worker",
        "(not the user-interface thread)", kProbeFrame},
       3},
      {L"abort", {"reason: abort()", "(the user-interface thread)", kProbeFrame}, 3},
      {L"access",
       {"reason: Windows exception 0xC0000005", std::string("at: ") + kProbeFrame,
        "access: read of 0x10"},
       -1},
      {L"none", {}, 0},
  };
  const std::wstring report = InFolder(L"crash.log");
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.how));
    DeleteFileW(report.c_str());
    const StartedProcess probe = processes_.Start(WindowsPath(kProbeExe), {c.how}, Folder());
    ASSERT_NE(probe.id, 0u) << "crash-report-probe.exe did not start";
    std::string text;
    if (c.exitCode >= 0) {
      EXPECT_EQ(ProcessGroup::WaitForExit(probe, 60000), c.exitCode);
      text = ReadFileBytes(report).value_or("");
    } else {
      // Wine starts its debugger for the exception and waits: the report is written first.
      WaitUntil(
          [&] {
            return (text = ReadFileBytes(report).value_or("")).find("stack:") != std::string::npos;
          },
          std::chrono::milliseconds(30000));
      Sleep(500);  // the rest of the stack
      text = ReadFileBytes(report).value_or("");
      TerminateProcess(probe.handle, 1);
    }
    EXPECT_EQ(Occurrences(text, kHeading), c.lines.empty() ? 0 : 1) << text;
    // The stack ends where the modules end.
    EXPECT_EQ(text.find("?+0x"), std::string::npos) << text;
    for (const std::string& line : c.lines)
      EXPECT_NE(text.find(line), std::string::npos) << "no \"" << line << "\" in:\n" << text;
  }
}

}  // namespace
}  // namespace parlino::e2e
