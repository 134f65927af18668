// The shown name of a contact, its 50-byte rule in code page 932 bytes, the presence column and
// the one sort of every list.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "contacts/contact_names.h"
#include "contacts/contact_view_fixture.h"

namespace parlino::testing {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += piece;
  return text;
}

class ContactNamesTest : public ContactViewTest {};

TEST_F(ContactNamesTest, DisplayNameFollowsTheOptionEchoAndFullName) {
  Contacts({"hanako:ONLINE:佐藤 花子", "bob:ONLINE:", "echo123:ONLINE:Echo / Sound Test"});
  struct Case {
    std::string name;
    int useDisplayNames;
    std::string shown;
  } cases[] = {
      {"hanako", 1, "佐藤 花子"},
      {"hanako", 0, "hanako"},
      {"hanako", 2, "hanako"},  // only 1 means on
      {"bob", 1, "bob"},        // no full name reported
      {"echo123", 1, "Skype通話音声テスト"},
      {"echo123", 0, "echo123"},
      {"stranger", 1, "stranger"},  // not a contact
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContactDisplayName(link, c.name, c.useDisplayNames), c.shown) << c.name;
  EXPECT_EQ(link.friends.count("stranger"), 0u) << "a look-up adds no contact";
}

// Counted in code page 932 bytes: 17 kanji are 34 bytes there (51 in UTF-8) and stay shown.
TEST_F(ContactNamesTest, RowTextFallsBackToTheSkypeNameAboveFiftyCodePageBytes) {
  struct Case {
    std::string fullName;
    bool shown;
  } cases[] = {
      {Repeat("漢", 17), true},           // 34 bytes, 51 in UTF-8
      {Repeat("漢", 25), true},           // 50 bytes
      {Repeat("漢", 25) + "a", false},    // 51 bytes
      {Repeat("a", 50), true},            //
      {Repeat("a", 51), false},           //
      {Repeat("ｱ", 50), true},            // half-width katakana: one byte each
      {Repeat("ｱ", 51), false},           //
      {Repeat("😀", 50), true},            // no code: one "?" each
      {Repeat("漢", 24) + "😀😀", true},    // 48 + 2
      {Repeat("漢", 24) + "😀😀😀", false},  // 48 + 3
  };
  for (const Case& c : cases) {
    Contacts({"someone:ONLINE:" + c.fullName});
    EXPECT_EQ(ContactRowText(link, "someone", 1), c.shown ? c.fullName : "someone") << c.fullName;
  }
}

TEST_F(ContactNamesTest, PresenceColumnLabelsKnownWordsAndMarksOthersUnknown) {
  EXPECT_EQ(ContactPresenceLabel("ONLINE"), "オンライン");
  EXPECT_EQ(ContactPresenceLabel("DND"), "取込中");
  EXPECT_EQ(ContactPresenceLabel("SKYPEME"), "Skype Me");
  EXPECT_EQ(ContactPresenceLabel("UNKNOWN"), "確認中");
  EXPECT_EQ(ContactPresenceLabel("OFFLINE"), "オフライン");
  // Words Skype may add later are neither offline nor shown raw.
  EXPECT_EQ(ContactPresenceLabel("LURKING"), "不明");
  EXPECT_EQ(ContactPresenceLabel("online"), "不明");
  EXPECT_EQ(ContactPresenceLabel(""), "");
}

TEST(SortNames, AscendingIsPlainByteOrder) {
  std::vector<std::string> names = {"bob", "Zed", "alice", "佐藤", "al", "Bob", "_x", "bob"};
  SortNames(names, 1);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Bob", "Zed", "_x", "al", "alice", "bob", "bob", "佐藤"}));
  SortNames(names, 0);
  EXPECT_EQ(names,
            (std::vector<std::string>{"佐藤", "bob", "bob", "alice", "al", "_x", "Zed", "Bob"}));
}

// The order is the one of the exchange sort that compares neighbours byte by byte: checked
// against that sort on random names with duplicates and high bytes.
TEST(SortNames, MatchesTheNeighbourExchangeSortOnRandomNames) {
  auto referenceSort = [](std::vector<std::string> a, int ascending) {
    const std::size_t n = a.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      for (std::size_t j = n - 1; j >= i + 1; --j) {
        const bool greater = a[j - 1].compare(a[j]) > 0;
        if (greater == (ascending == 1))
          std::swap(a[j - 1], a[j]);
      }
    }
    return a;
  };
  std::mt19937 random(7);
  const std::string alphabet = std::string("aAzZ0_.") + "\xE3\x81\x82" + "\xFF";
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> names(random() % 40);
    for (std::string& name : names) {
      const int length = static_cast<int>(random() % 4);
      for (int k = 0; k < length; ++k)
        name += alphabet[random() % alphabet.size()];
    }
    for (int ascending : {1, 0}) {
      std::vector<std::string> sorted = names;
      SortNames(sorted, ascending);
      EXPECT_EQ(sorted, referenceSort(names, ascending)) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace parlino::testing
