// The text tests the reply rules are written with.
#include <gtest/gtest.h>

#include <random>

#include "skype/reply_text.h"

namespace parlino::reply_text {
namespace {

TEST(ReplyText, FirstOccurrenceFindsWhatFindFinds) {
  // Short texts over a small alphabet hit every overlap, blank-led and all-blank marker.
  std::mt19937 random(7);
  const std::string alphabet = " SAT";
  const auto make = [&](std::size_t maxLength) {
    std::string s(random() % (maxLength + 1), ' ');
    for (char& c : s)
      c = alphabet[random() % alphabet.size()];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string text = make(12);
    const std::string marker = make(4);
    ASSERT_EQ(FirstOccurrence(text, marker), std::string_view(text).find(marker))
        << "\"" << text << "\" \"" << marker << "\"";
  }
}

TEST(ReplyText, ContainsMeansFirstFoundAfterTheStart) {
  EXPECT_TRUE(Contains("CALL 12 STATUS ROUTING", " STATUS "));
  EXPECT_TRUE(Contains("CALL STATUS STATUS", " STATUS"));
  EXPECT_FALSE(Contains("STATUS ROUTING", "STATUS ROUTING"));  // found only at 0
  EXPECT_FALSE(Contains("STATUS x STATUS", "STATUS"));         // the first occurrence counts
  EXPECT_FALSE(Contains("CALL 12", " STATUS "));
}

TEST(ReplyText, WordsAndRests) {
  EXPECT_EQ(WordAfter("CALL 12 STATUS X", "CALL "), "12");
  EXPECT_EQ(WordAfter("CALL 12", "CALL "), "");  // no blank follows
  EXPECT_EQ(WordAfter("CALL  STATUS", "CALL "), "");
  EXPECT_EQ(WordAt("ab", 5), "");
  EXPECT_EQ(RestAfter("USERSTATUS AWAY", 11), "AWAY");
  EXPECT_EQ(RestAfter("USERSTATUS", 11), "");
  EXPECT_EQ(RestAfter("USERSTATUS ", 11), "");
}

TEST(ReplyText, TrimmingAndLists) {
  EXPECT_EQ(Trimmed(" \t山田 太郎\r\n "), "山田 太郎");
  EXPECT_EQ(Trimmed("\xE3\x80\x80x"), "\xE3\x80\x80x");  // an ideographic space is no blank
  EXPECT_EQ(TrimmedOrNotSet("  "), "設定なし");
  EXPECT_EQ(SplitList(""), std::vector<std::string>{});
  EXPECT_EQ(SplitList(",,"), std::vector<std::string>{});
  EXPECT_EQ(SplitList(" a , b,c "), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ReplyText, Numbers) {
  const std::pair<const char*, int> leading[] = {{"7", 7},
                                                 {" 42x", 42},
                                                 {"-3", -3},
                                                 {"+5", 5},
                                                 {"x1", 0},
                                                 {"", 0},
                                                 {"99999999999", 2147483647},
                                                 {"-99999999999", -2147483647 - 1}};
  for (const auto& [text, value] : leading)
    EXPECT_EQ(LeadingInt(text), value) << text;

  EXPECT_EQ(PlainNumber("0"), 0);
  EXPECT_EQ(PlainNumber("09"), 9);
  EXPECT_EQ(PlainNumber("2147483647"), 2147483647);
  for (const char* text : {"", "-1", "+1", " 1", "1 ", "1a", "2147483648", "99999999999"}) {
    EXPECT_EQ(PlainNumber(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace parlino::reply_text
