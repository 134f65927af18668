// The marked contacts' file: names kept as they stand, whatever they hold, and names a line
// cannot hold refused.
#include "contacts/marked_contacts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fakes/fake_system_services.h"

namespace parlino {
namespace {

// The path FilePath must build from the fake system's defaults, and the key under which the tests
// reach the file.
constexpr const char* kPath = "C:\\Parlino\\MarkedContacts.txt";

TEST(MarkedContacts, TheFileLiesBesideTheExecutable) {
  testing::FakeSystemServices system;
  EXPECT_EQ(MarkedContacts::FilePath(system), kPath);
}

// Names with what INI files, lists and comments treat as syntax are values here.
TEST(MarkedContacts, NamesRoundTripAsTheyStand) {
  testing::FakeSystemServices system;
  const std::set<std::string> names = {"hanako.sato", "a,b",     "key=value", ";comment",
                                       "[Speech]",    " blank ", "live:佐藤", "\"quoted\""};
  MarkedContacts marks;
  for (const std::string& name : names)
    ASSERT_TRUE(marks.Toggle(name)) << name;
  ASSERT_TRUE(marks.Save(system, kPath));
  // Each kanji of 佐藤 takes two bytes here, 8D B2 and 93 A1, where UTF-8 would take three.
  EXPECT_NE(system.files[kPath].find("live:\x8d\xb2\x93\xa1\r\n"), std::string::npos)
      << "code page 932, CR LF";

  MarkedContacts read;
  // This mark must be gone after Load, which replaces the set and does not merge into it.
  read.Toggle("stale");
  read.Load(system, kPath);
  EXPECT_EQ(read.Names(), names);
}

TEST(MarkedContacts, ToggleMarksAndUnmarksAndRefusesWhatALineCannotHold) {
  MarkedContacts marks;
  EXPECT_TRUE(marks.Toggle("bob"));
  EXPECT_TRUE(marks.IsMarked("bob"));
  EXPECT_TRUE(marks.Toggle("bob"));
  EXPECT_FALSE(marks.IsMarked("bob"));
  // The explicit length 5 keeps the NUL inside the string; without it the name would be a plain
  // "nul". The emoji has no code in page 932, and the byte FF never occurs in valid UTF-8.
  const std::string refused[] = {
      "",       "two\r\nlines", "tab\there", std::string("nul\0x", 5), "emoji\xF0\x9F\x98\x80",
      "bad\xFF"};
  for (const std::string& name : refused) {
    EXPECT_FALSE(marks.Toggle(name)) << name;
    EXPECT_FALSE(marks.IsMarked(name));
  }
  EXPECT_TRUE(marks.Names().empty());
}

TEST(MarkedContacts, LoadingTakesEveryNameLineAndNothingElse) {
  testing::FakeSystemServices system;
  MarkedContacts marks;
  marks.Load(system, kPath);
  EXPECT_TRUE(marks.Names().empty()) << "no file, no marks";

  // Five lines give three names: the empty line is skipped, a lone LF also ends a line, the second
  // bob adds nothing, and carol counts without a line end.
  system.files[kPath] = "bob\r\n\r\nalice\nbob\r\ncarol";
  marks.Load(system, kPath);
  EXPECT_EQ(marks.Names(), (std::set<std::string>{"alice", "bob", "carol"}));

  testing::FakeSystemServices readOnly;
  readOnly.unwritable.insert(kPath);
  EXPECT_FALSE(marks.Save(readOnly, kPath));
}

}  // namespace
}  // namespace parlino
