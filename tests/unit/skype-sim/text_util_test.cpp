/*
 * Checks the simulator's text helpers on literal input: durations, word splitting, log escaping,
 * handles, the text of a copy-data block and the command line options. The tests share no state
 * and need no simulator. Refused and cut input is covered along with accepted input.
 */
#include <string>

#include <gtest/gtest.h>

#include "skype-sim/core/copydata_text.h"
#include "skype-sim/core/options.h"
#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {
namespace {

// A number without a unit counts as seconds, so 2.5 gives 2500. Fractions are allowed for seconds
// but not for ms, and what is below a millisecond is cut: 0.0005 s gives 0. The value 99999999999
// is refused although its milliseconds would fit in 64 bits.
TEST(SkypeSimText, DurationsAcceptSecondsAndMilliseconds) {
  struct Case {
    const char* text;
    std::int64_t ms;  // -1: refused
  } cases[] = {
      {"3", 3000},    {"2.5", 2500},    {"3s", 3000},
      {"0.25s", 250}, {"1500ms", 1500}, {"0", 0},
      {"0.0005", 0},  {"", -1},         {"s", -1},
      {"ms", -1},     {"-1", -1},       {"1.", -1},
      {".5", 500},    {"abc", -1},      {"1.5ms", -1},
      {"3m", -1},     {"1 s", -1},      {"99999999999", -1},
  };
  for (const Case& c : cases) {
    std::optional<std::int64_t> ms = ParseDurationMs(c.text);
    if (c.ms < 0) {
      EXPECT_FALSE(ms.has_value()) << c.text;
    } else {
      // Comparing the optional itself makes a refused text a plain mismatch, with no access to a
      // missing value.
      EXPECT_EQ(ms, c.ms) << c.text;
    }
  }
}

TEST(SkypeSimText, WordsKeepTheFreeTextAfterAWordByteForByte) {
  Words words("CHATMESSAGE  #me/$bob;1  two  spaces ");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[1], "#me/$bob;1");
  // After drops the single blank that ends the word and keeps the rest, so one of the two blanks
  // before "two" remains and so does the last one. RestFrom starts at the word itself and loses
  // the blank at the end.
  EXPECT_EQ(words.After(1), " two  spaces ");
  EXPECT_EQ(words.RestFrom(2), "two  spaces");
  EXPECT_EQ(words[7], "");
  EXPECT_EQ(words.After(7), "");
  EXPECT_EQ(Words("PING").After(0), "");
}

TEST(SkypeSimText, LogEscapingKeepsOneEntryPerLine) {
  EXPECT_EQ(EscapeForLog("a\tb\r\nc\\d"), "a\\x09b\\r\\nc\\\\d");
  EXPECT_EQ(EscapeForLog("こんにちは"), "こんにちは");
  // FF cannot occur in UTF-8, so it is replaced by U+FFFD, whose bytes are EF BF BD.
  EXPECT_EQ(EscapeForLog("bad\xFF"), "bad\xEF\xBF\xBD");
}

TEST(SkypeSimText, HandlesArePrintableAsciiWithoutBlanksOrCommas) {
  for (const char* good : {"echo123", "live:bob", "a.b_c-d", "x"}) {
    EXPECT_TRUE(IsValidHandle(good)) << good;
  }
  for (const char* bad : {"", "a b", "a,b", "日本", "tab\there"}) {
    EXPECT_FALSE(IsValidHandle(bad)) << bad;
  }
  EXPECT_FALSE(IsValidHandle(std::string(65, 'a')));
}

TEST(SkypeSimCopyData, ReadsUpToTheZeroNeverPastTheGivenSize) {
  EXPECT_EQ(CopyDataText("PING", 5), "PING");
  EXPECT_EQ(CopyDataText("PI\0NG", 6), "PI");
  // The size is the only bound here, so the literal's own zero at index 6 must not be relied on.
  EXPECT_EQ(CopyDataText("ABCDEF", 3), "ABC");  // no zero within cbData: the bytes given
  EXPECT_EQ(CopyDataText(nullptr, 10), "");
  EXPECT_EQ(CopyDataText("x", 0), "");
}

TEST(SkypeSimCopyData, LongTextsAreCutAt4095Bytes) {
  std::string whole(4095, 'a');
  EXPECT_EQ(CopyDataText(whole.c_str(), whole.size() + 1), whole);  // with its zero: whole

  std::string unterminated(5000, 'b');
  EXPECT_EQ(CopyDataText(unterminated.data(), unterminated.size()).size(), 4095u);

  // The zero at index 4100 lies beyond the cut, so the result is 4095 bytes, as if there were
  // none.
  std::string lateZero(4200, 'c');
  lateZero[4100] = '\0';
  EXPECT_EQ(CopyDataText(lateZero.data(), lateZero.size()).size(), 4095u);
}

TEST(SkypeSimOptions, ParsesTheDocumentedOptions) {
  std::string error;
  std::optional<SimOptions> options =
      ParseOptions({"--attach-status", "2", "--user=hanako", "--scenario", "ワールド.txt", "--log",
                    "sim.log", "--posted", "--noise", "--main-window"},
                   error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->attachStatus, 2);
  EXPECT_EQ(options->user, "hanako");
  EXPECT_EQ(options->scenarioPath, "ワールド.txt");
  EXPECT_EQ(options->logPath, "sim.log");
  EXPECT_TRUE(options->posted);
  EXPECT_TRUE(options->noise);
  EXPECT_TRUE(options->mainWindow);

  std::optional<SimOptions> defaults = ParseOptions({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->attachStatus);
  EXPECT_FALSE(defaults->posted);
}

TEST(SkypeSimOptions, RefusesWhatItDoesNotKnow) {
  // Missing, malformed and empty values are refused, and so is a value given to a plain switch
  // such as --posted.
  const std::vector<std::vector<std::string>> bad = {
      {"--attach-status"},
      {"--attach-status", "x"},
      {"--attach-status=-1"},
      {"--user", "two words"},
      {"--log"},
      {"--posted=yes"},
      {"--scenario="},
      {"--frobnicate"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error)) << args.front();
    EXPECT_FALSE(error.empty()) << args.front();
  }
}

}  // namespace
}  // namespace parlino::skypesim
