// The chat records without any window: window allocation, members, the entry format, the time
// text and the bytes of a saved log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_sessions.h"

namespace parlino {
namespace {

using LocalTime = SystemServices::LocalTime;

TEST(ChatSessionsTest, WindowsAreNumberedInOrderAndAChatKeepsItsWindow) {
  ChatSessions sessions;
  EXPECT_EQ(sessions.AllocateWindow("#a/$b;1").window, 1);
  const ChatSessions::Allocation second = sessions.AllocateWindow("#a/$c;2");
  EXPECT_EQ(second.window, 2);
  EXPECT_TRUE(second.created);
  // The same chat, whatever the case of its ASCII letters, keeps its window.
  const ChatSessions::Allocation again = sessions.AllocateWindow("#A/$B;1");
  EXPECT_EQ(again.window, 1);
  EXPECT_FALSE(again.created);
  EXPECT_EQ(sessions.WindowCount(), 2);
  EXPECT_EQ(sessions.ChatNameOf(2), "#a/$c;2");
  EXPECT_EQ(sessions.ChatNameOf(0), "");
  EXPECT_EQ(sessions.ChatNameOf(3), "");
  EXPECT_EQ(sessions.Record("#a/$c;2").windowNumber, 2);
}

TEST(ChatSessionsTest, TwentyWindowsAtMostAndTheExistingOnesAreStillFound) {
  ChatSessions sessions;
  for (int k = 1; k <= 20; ++k)
    ASSERT_EQ(sessions.AllocateWindow("chat " + std::to_string(k)).window, k);
  // A twenty-first chat gets no window, but its record is kept.
  const ChatSessions::Allocation refused = sessions.AllocateWindow("chat 21");
  EXPECT_EQ(refused.window, 0);
  EXPECT_FALSE(refused.created);
  sessions.AppendMessage("chat 21", {"h", "m"}, "bob", "me");
  ASSERT_NE(sessions.FindRecord("chat 21"), nullptr);
  EXPECT_EQ(sessions.FindRecord("chat 21")->entries.size(), 1u);
  EXPECT_EQ(sessions.FindRecord("chat 21")->windowNumber, 0);
  // A chat that has a window still finds it with all twenty taken.
  EXPECT_EQ(sessions.AllocateWindow("chat 7").window, 7);
  EXPECT_EQ(sessions.WindowCount(), 20);
}

TEST(ChatSessionsTest, MembersAreNeitherEmptyNorTheUserNorTwice) {
  ChatSessions sessions;
  EXPECT_TRUE(sessions.AppendMessage("c", {"h", "1"}, "bob", "taro"));
  EXPECT_FALSE(sessions.AppendMessage("c", {"h", "2"}, "BOB", "taro"));
  EXPECT_FALSE(sessions.AppendMessage("c", {"h", "3"}, "taro", "taro"));
  EXPECT_FALSE(sessions.AddMember("c", "", "taro"));
  EXPECT_TRUE(sessions.AddMember("c", "Taro", "taro"));  // the own handle compares exactly
  EXPECT_EQ(sessions.Record("c").chatMembers, (std::vector<std::string>{"bob", "Taro"}));
  EXPECT_EQ(sessions.Record("c").entries.size(), 3u);
}

TEST(ChatSessionsTest, EntryShowsHeaderAndMessageOnTwoLines) {
  const ChatEntry entry{ChatEntryHeader("ボブ] [x", "10:05:07"), "こんにちは] だよ"};
  EXPECT_EQ(entry.header, "ボブ] [xの発言:10:05:07");
  EXPECT_EQ(entry.Text(), "[ボブ] [xの発言:10:05:07] \r\nこんにちは] だよ");
  // The log list's row is one line: every line break (CR LF, a lone CR or LF) is one space.
  EXPECT_EQ(entry.Row(), "[ボブ] [xの発言:10:05:07] こんにちは] だよ");
  const ChatEntry lines{"a", "一\r\n二\n三\r四\r\n\r\n"};
  EXPECT_EQ(lines.Row(), "[a] 一 二 三 四  ");
}

TEST(ChatSessionsTest, TimeTextShowsTheDateOnlyForAnotherDay) {
  const LocalTime today{2026, 12, 15, 12, 34, 56, 2};
  const struct {
    LocalTime at;
    const char* text;
  } cases[] = {
      {{2026, 12, 15, 10, 5, 7, 2}, "10:05:07"},
      {{2026, 12, 15, 0, 0, 0, 2}, "00:00:00"},
      {{2026, 12, 14, 23, 59, 59, 1}, "2026/12/14 23:59:59"},
      {{2025, 12, 15, 10, 5, 7, 1}, "2025/12/15 10:05:07"},  // same day of another year
      {{2026, 11, 15, 10, 5, 7, 0}, "2026/11/15 10:05:07"},
      {{1970, 1, 1, 9, 0, 0, 4}, "1970/01/01 09:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChatTimeText(c.at, today), c.text);
}

TEST(ChatSessionsTest, SavedLogHasEveryLineBreakAsCrLfInCodePage932) {
  const struct {
    const char* message;
    const char* bytes;  // the saved file after "[h] " + line break
    std::size_t lost;
  } cases[] = {
      {"hello", "hello\r\n", 0},
      {"a\r\nb", "a\r\nb\r\n", 0},
      {"a\nb", "a\r\nb\r\n", 0},
      {"a\rb", "a\r\nb\r\n", 0},
      {"a\n\r\nb", "a\r\n\r\nb\r\n", 0},
      {"end\n", "end\r\n\r\n", 0},
      {"あ", "\x82\xa0\r\n", 0},
      {"x\xF0\x9F\x98\x80y", "x?y\r\n", 1},  // an emoji has no code in code page 932
      {"\xE3\x80\x9C", "\x81\x60\r\n", 0},   // WAVE DASH keeps its twin
      {"bad\xFFutf", "bad?utf\r\n", 1},      // an invalid byte
  };
  for (const auto& c : cases) {
    const ChatLogFile file = ChatLogFileBytes({{"h", c.message}});
    EXPECT_EQ(file.bytes, std::string("[h] \r\n") + c.bytes) << c.message;
    EXPECT_EQ(file.lostCharacters, c.lost) << c.message;
  }
  // Entries follow each other, each ended by CR LF; an empty log is an empty file.
  EXPECT_EQ(ChatLogFileBytes({{"a", "1"}, {"b", "2"}}).bytes, "[a] \r\n1\r\n[b] \r\n2\r\n");
  EXPECT_EQ(ChatLogFileBytes({}).bytes, "");
}

}  // namespace
}  // namespace parlino
