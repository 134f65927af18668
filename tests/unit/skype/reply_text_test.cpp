// The text tests the reply rules are written with.
#include <gtest/gtest.h>

#include "skype/reply_text.h"

namespace parlino::reply_text {
namespace {

TEST(ReplyText, NoticeIsReadByPosition) {
  struct Case {
    std::string_view text;
    bool read;
    std::string_view id, property, value;
  };
  // In the row with two blanks, the word after 12 ends at once at the second blank, so the
  // property is empty and STATUS X falls into the value.
  const Case cases[] = {
      {"CALL 12 STATUS ROUTING", true, "12", "STATUS", "ROUTING"},
      {"CALL 12 STATUS", true, "12", "STATUS", ""},  // no value
      {"CALL 12 STATUS ", true, "12", "STATUS", ""},
      {"CALL 12 PARTNER_DISPNAME Alice STATUS away", true, "12", "PARTNER_DISPNAME",
       "Alice STATUS away"},
      {"CALL 12  STATUS X", true, "12", "", "STATUS X"},  // the property is the next word
      {"CALL 12", false, "", "", ""},                     // no blank after the id
      {"CALLS 12 STATUS X", false, "", "", ""},
      {"XCALL 12 STATUS X", false, "", "", ""},
  };
  for (const Case& c : cases) {
    const auto notice = ReadNotice(c.text, "CALL ");
    ASSERT_EQ(notice.has_value(), c.read) << c.text;
    // A row that must not be read has no fields to compare, and dereferencing the empty optional
    // would be undefined.
    if (!notice)
      continue;
    EXPECT_EQ(notice->id, c.id) << c.text;
    EXPECT_EQ(notice->property, c.property) << c.text;
    EXPECT_EQ(notice->value, c.value) << c.text;
  }
  // The third argument asks for a given property: BUDDYSTATUS inside the value of FULLNAME does
  // not count.
  EXPECT_FALSE(ReadNotice("USER bob FULLNAME Ann BUDDYSTATUS 2", "USER ", "BUDDYSTATUS"));
  EXPECT_TRUE(ReadNotice("USER bob BUDDYSTATUS 2", "USER ", "BUDDYSTATUS"));
  EXPECT_EQ(FirstWord("ROUTING"), "ROUTING");
  EXPECT_EQ(FirstWord("RINGING now"), "RINGING");
  EXPECT_EQ(FirstWord(""), "");
}

TEST(ReplyText, WordsAndRests) {
  EXPECT_EQ(WordAfter("CALL 12 STATUS X", "CALL "), "12");
  EXPECT_EQ(WordAfter("CALL 12", "CALL "), "");  // no blank follows
  EXPECT_EQ(WordAfter("CALL  STATUS", "CALL "), "");
  // A start beyond the end gives an empty word instead of an error.
  EXPECT_EQ(WordAt("ab", 5), "");
  // 11 is the length of USERSTATUS with its blank; the bare word has 10 characters, so the start
  // lies past its end and the rest is empty.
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
  // Blanks in front and a sign are accepted and reading stops at the first other character, so "
  // 42x" is 42. Text without leading digits is 0, and values beyond int are clamped to its limits.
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
  // Unlike LeadingInt, the whole text must be digits: a sign, a blank or a value one above the int
  // maximum gives no number.
  for (const char* text : {"", "-1", "+1", " 1", "1 ", "1a", "2147483648", "99999999999"}) {
    EXPECT_EQ(PlainNumber(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace parlino::reply_text
