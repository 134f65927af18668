/*
 * Checks how the call history files are appended to, cut, split into lines and rewritten, by
 * placing bytes in a fake file system and comparing the whole file afterwards. The bool passed to
 * AppendHistoryLine picks the file: false for HistoryOut.log, true for HistoryIn.log. Lines stand
 * oldest first, end in CR LF and number at most 100 after an append. A missing file is created,
 * but one that exists and cannot be read must not be overwritten.
 */
#include <gtest/gtest.h>

#include <string>

#include "calls/call_history_log.h"
#include "fakes/fake_system_services.h"
#include "text/encoding.h"

namespace parlino::testing {
namespace {

constexpr const char* kOut = "C:\\Parlino\\HistoryOut.log";
constexpr const char* kIn = "C:\\Parlino\\HistoryIn.log";

// Lines "2009/01/01 00:00:<n>,user<n>" for n = first .. first + count - 1, CR LF each.
std::string Lines(int first, int count) {
  // The seconds are a plain counter without padding: Lines(1, 2) gives "2009/01/01 00:00:1,user1"
  // and "2009/01/01 00:00:2,user2". Large counts give impossible times, which is fine because
  // appending keeps old lines as they are.
  std::string text;
  for (int n = first; n < first + count; ++n)
    text += "2009/01/01 00:00:" + std::to_string(n) + ",user" + std::to_string(n) + "\r\n";
  return text;
}

TEST(CallHistoryLogTest, FirstLineCreatesTheFileInTheChosenDirection) {
  FakeSystemServices system;
  // The first six numbers become the time, padded with zeros to two digits; the seventh does not
  // appear in the line.
  system.now = {2009, 1, 31, 8, 5, 9, 6};
  AppendHistoryLine(system, false, "hanako", system.now);
  EXPECT_EQ(system.files[kOut], "2009/01/31 08:05:09,hanako\r\n");
  EXPECT_EQ(system.files.count(kIn), 0u);
  AppendHistoryLine(system, true, "佐藤", system.now);
  // Names come in as UTF-8 and are stored in code page 932, so the expected bytes are converted
  // too.
  EXPECT_EQ(system.files[kIn], "2009/01/31 08:05:09," + text::Utf8ToCp932("佐藤") + "\r\n");
}

TEST(CallHistoryLogTest, KeepsTheNewestHundredLines) {
  struct Case {
    int linesBefore;
    int firstKept;
  };
  for (const Case c : {Case{3, 0}, Case{99, 0}, Case{100, 1}, Case{120, 21}}) {
    FakeSystemServices system;
    system.now = {2026, 12, 15, 12, 34, 56, 2};
    system.files[kOut] = Lines(0, c.linesBefore);
    AppendHistoryLine(system, false, "newest", system.now);
    const int kept = c.linesBefore - c.firstKept;
    EXPECT_EQ(system.files[kOut], Lines(c.firstKept, kept) + "2026/12/15 12:34:56,newest\r\n")
        << c.linesBefore;
  }
}

TEST(CallHistoryLogTest, BareLineFeedsAndAMissingLastLineEndAreReadAsLines) {
  FakeSystemServices system;
  system.now = {2026, 1, 2, 3, 4, 5, 5};
  // The rewrite turns each line end into CR LF and ends the last line first; otherwise the new
  // entry would be glued to "no comma".
  system.files[kOut] = "a,x\nb,y\r\nno comma";
  AppendHistoryLine(system, false, "z", system.now);
  EXPECT_EQ(system.files[kOut], "a,x\r\nb,y\r\nno comma\r\n2026/01/02 03:04:05,z\r\n");
}

TEST(CallHistoryLogTest, ADirectoryWithoutItsSeparatorAndAnUnwritableFile) {
  FakeSystemServices system;
  // The file name must be joined with a backslash here, or the file would land beside the
  // directory as "D:\ParlinoHistoryIn.log".
  system.exeDirectory = "D:\\Parlino";
  AppendHistoryLine(system, true, "a", system.now);
  EXPECT_EQ(system.files.count("D:\\Parlino\\HistoryIn.log"), 1u);

  system.unwritable.insert("D:\\Parlino\\HistoryOut.log");
  AppendHistoryLine(system, false, "a", system.now);  // nothing is reported, nothing written
  EXPECT_EQ(system.files.count("D:\\Parlino\\HistoryOut.log"), 0u);
}

TEST(CallHistoryLogTest, AFileThatExistsButCannotBeReadIsLeftAlone) {
  FakeSystemServices system;
  system.files[kOut] = "2009/01/01 00:00:00,kept\r\n";
  // Treating this file like a missing one would replace the whole history with a single line, so
  // the append has to give up and return false.
  system.unreadable.insert(kOut);
  EXPECT_FALSE(AppendHistoryLine(system, false, "new", system.now));
  EXPECT_EQ(system.files[kOut], "2009/01/01 00:00:00,kept\r\n");
}

// Hand edits: empty lines, an empty time, a line over 4 KB, bytes that are no text, and a
// million lines; the next append keeps the newest 99 of them byte for byte.
TEST(CallHistoryLogTest, AHandEditedFileIsCutToTheNewestLinesOnTheNextAppend) {
  FakeSystemServices system;
  system.now = {2026, 12, 15, 12, 34, 56, 2};
  // The tail holds four lines: an empty one, ",x", the 5000 letters and the three odd bytes. With
  // the 95 before it that makes the 99 lines to keep.
  std::string tail = "\r\n,x\r\n" + std::string(5000, 'y') + "\r\n\x82\xff\x80\r\n";
  system.files[kOut] = Lines(0, 1000000) + Lines(0, 95) + tail;
  EXPECT_TRUE(AppendHistoryLine(system, false, "z", system.now));
  EXPECT_EQ(system.files[kOut], Lines(0, 95) + tail + "2026/12/15 12:34:56,z\r\n");

  // Kept lines too long to be found near the file's end are all kept as well.
  std::string longLines;
  // These 99 lines come to about 396 KB, so a search limited to a short stretch at the file's end
  // would find too few of them.
  for (int n = 0; n < 99; ++n)
    longLines += std::to_string(n) + "," + std::string(4000, 'w') + "\r\n";
  system.files[kOut] = Lines(0, 1000) + longLines;
  EXPECT_TRUE(AppendHistoryLine(system, false, "z", system.now));
  EXPECT_EQ(system.files[kOut], longLines + "2026/12/15 12:34:56,z\r\n");
}

TEST(CallHistoryLogTest, TheLinesOfAFileAndTheirTail) {
  EXPECT_EQ(HistoryLines("a\r\nb\nc"), (std::vector<std::string_view>{"a", "b", "c"}));
  // The limit counts from the end, empty lines included, and the closing CR LF does not open one
  // more line: of "a", "" and "c" the last two remain.
  EXPECT_EQ(HistoryLines("a\r\n\r\nc\r\n", 2), (std::vector<std::string_view>{"", "c"}));
  EXPECT_EQ(HistoryLines("a\nb\n", 5), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_TRUE(HistoryLines("").empty());
  // The first comma separates time and name, so later commas belong to the name. Without a comma
  // the whole line is the name.
  EXPECT_EQ(HistoryTime("2009/01/31 08:05:09,a,b"), "2009/01/31 08:05:09");
  EXPECT_EQ(HistoryName("2009/01/31 08:05:09,a,b"), "a,b");
  EXPECT_EQ(HistoryTime("bob"), "");
  EXPECT_EQ(HistoryName("bob"), "bob");
}

TEST(CallHistoryLogTest, RemovingALineFromAFileThatCannotBeReadOrWritten) {
  FakeSystemServices system;
  // Here a missing file is reported as unreadable, while an append would create it.
  EXPECT_EQ(RemoveHistoryLine(system, kOut, "a"), HistoryRemoval::kUnreadable);
  system.files[kOut] = "a\r\nb\r\n";
  system.unwritable.insert(kOut);
  EXPECT_EQ(RemoveHistoryLine(system, kOut, "a"), HistoryRemoval::kUnwritable);
  EXPECT_EQ(system.files[kOut], "a\r\nb\r\n");
}

}  // namespace
}  // namespace parlino::testing
