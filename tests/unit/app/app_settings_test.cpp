/*
 * Checks how six integer options are read from an ini text and written back to it. Most tests go
 * through LoadSettings and SaveSettings with a fake system that keeps its files in memory; the
 * others call ParseSettings and UpdateSettingsText on plain strings. The table kSettingFields ties
 * each key to its default and its struct member, and its order is the order in which missing keys
 * are written. Saving builds on the text already there, so the tests compare whole files byte for
 * byte to show that the user's own lines survive.
 */
#include "app/app_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_system_services.h"

namespace parlino {
namespace {

// Only a key into the fake's file map; nothing is read from or written to a disk.
constexpr const char* kPath = "C:\\Parlino\\Parlino.ini";

// Key names, their order and their defaults are what existing users' files hold.
TEST(AppSettings, TablePinsKeysDefaultsAndFields) {
  std::vector<std::pair<std::string, int>> table;
  for (const auto& f : kSettingFields)
    table.emplace_back(f.key, f.defaultValue);
  // Compared as an ordered list, so moving a row fails as well as renaming a key or changing a
  // default.
  EXPECT_EQ(table, (std::vector<std::pair<std::string, int>>{{"ViewMode", 1},
                                                             {"NoOffline", 0},
                                                             {"noskypewindow", 0},
                                                             {"videoautostart", 0},
                                                             {"tasktray", 0},
                                                             {"onlymessage", 0}}));
  // Six different values in the order of the struct's members. If two rows of the table had their
  // member pointers exchanged, the numbers read through it would come out in another order, such
  // as 11, 13, 12.
  AppSettings s{11, 12, 13, 14, 15, 16};
  std::vector<int> viaTable;
  for (const auto& f : kSettingFields)
    viaTable.push_back(s.*f.field);
  EXPECT_EQ(viaTable, (std::vector<int>{11, 12, 13, 14, 15, 16}));
}

TEST(AppSettings, SettingsFileBesideTheExecutable) {
  testing::FakeSystemServices system;
  // The directory already ends in a backslash, and the file name is joined to it without a second
  // one.
  system.exeDirectory = "D:\\Tools\\Parlino\\";
  EXPECT_EQ(SettingsFilePath(system), "D:\\Tools\\Parlino\\Parlino.ini");
}

TEST(AppSettings, MissingFileGivesDefaultsAndFirstSaveWritesAllSixKeys) {
  testing::FakeSystemServices system;
  // The nines show that loading overwrites what the caller had in the struct with the defaults,
  // even when there is no file.
  AppSettings s{9, 9, 9, 9, 9, 9};
  LoadSettings(s, system, kPath);
  EXPECT_EQ(s.ViewMode, 1);
  EXPECT_EQ(s.NoOffline + s.noskypewindow + s.videoautostart + s.tasktray + s.onlymessage, 0);

  ASSERT_TRUE(SaveSettings(s, system, kPath));
  EXPECT_EQ(system.files[kPath],
            "[General]\r\nViewMode=1\r\nNoOffline=0\r\nnoskypewindow=0\r\nvideoautostart=0\r\n"
            "tasktray=0\r\nonlymessage=0\r\n");
}

TEST(AppSettings, RoundTripKeepsEveryValueIncludingOnesOtherThanZeroAndOne) {
  testing::FakeSystemServices system;
  // Values outside 0 and 1, a negative one and the largest int among them, must not be clamped or
  // turned into a flag.
  const AppSettings written{0, 1, 7, -2, 1, 2147483647};
  ASSERT_TRUE(SaveSettings(written, system, kPath));
  AppSettings read;
  LoadSettings(read, system, kPath);
  EXPECT_EQ(read.ViewMode, 0);
  EXPECT_EQ(read.NoOffline, 1);
  EXPECT_EQ(read.noskypewindow, 7);
  EXPECT_EQ(read.videoautostart, -2);
  EXPECT_EQ(read.tasktray, 1);
  EXPECT_EQ(read.onlymessage, 2147483647);
}

// Values are read as the platform's integer reading does.
TEST(AppSettings, ValuesAreReadLikeTheProfileFunctions) {
  struct Case {
    std::string value;
    int expected;
  };
  // Reading stops at the first character that is no digit, so "1.9" gives 1 and "2 3" gives 2;
  // quotes and leading blanks are skipped. 4294967297 is 2^32 + 1 and wraps to 1. An empty value,
  // quoted or not, counts as missing and gives the default 1, while text without a number gives 0.
  const std::vector<Case> cases = {
      {"12abc", 12}, {"abc", 0},        {"-3", -3},      {"+4", 4},  {"  5  ", 5},
      {"\"6\"", 6},  {"0x1F", 31},      {"1.9", 1},      {"", 1},    {"\"\"", 1},
      {"-", 0},      {"4294967297", 1}, {"\x82\xa0", 0}, {"2 3", 2},
  };
  for (const auto& c : cases) {
    // ViewMode serves here because its default is 1: a default and a failed conversion to 0 can be
    // told apart.
    const std::string file = "[General]\r\nViewMode=" + c.value + "\r\n";
    EXPECT_EQ(ParseSettings(file).ViewMode, c.expected) << "value \"" << c.value << "\"";
  }
}

TEST(AppSettings, SectionAndKeyNamesIgnoreCaseAndBlanks) {
  const AppSettings s = ParseSettings(
      "; written by hand\r\n"
      "[other]\r\nViewMode=5\r\n"
      "  [ GENERAL ]  \r\n"
      "  viewmode  =  0\r\n"
      "TASKTRAY\t=\t1\n"                // a line ending without CR
      "noOffline\r\n"                   // a key without '=' has no value
      "[General]\r\nNoOffline=1\r\n");  // only the first section of that name counts
  // The 5 in [other] comes first in the text but belongs to another section, so the 0 under "[
  // GENERAL ]" counts.
  EXPECT_EQ(s.ViewMode, 0);
  EXPECT_EQ(s.tasktray, 1);
  // The key without '=' leaves the default 0, and the 1 in the second [General] is not looked at.
  EXPECT_EQ(s.NoOffline, 0);
}

TEST(AppSettings, SavingKeepsWhatTheUserAddedAndUpdatesInPlace) {
  testing::FakeSystemServices system;
  // The section name is in lower case, tasktray has blanks around its '=', and four of the six
  // keys are missing: each of these affects what saving has to do.
  system.files[kPath] =
      "; Parlino options\r\n"
      "[general]\r\n"
      "tasktray = 1\r\n"
      "; my note\r\n"
      "Custom=\x93\xfa\x96\x7b\r\n"  // code page 932 bytes stay as they are
      "ViewMode=0\r\n"
      "\r\n"
      "[Other]\r\n"
      "ViewMode=3\r\n";
  AppSettings s;
  LoadSettings(s, system, kPath);
  EXPECT_EQ(s.ViewMode, 0);
  EXPECT_EQ(s.tasktray, 1);
  s.ViewMode = 1;
  s.onlymessage = 1;
  ASSERT_TRUE(SaveSettings(s, system, kPath));
  // Known keys are rewritten where they stand, so tasktray loses its blanks though its value is
  // unchanged. The four missing keys follow the section's last line in table order, before the
  // blank line, and the ViewMode of [Other] keeps its 3.
  EXPECT_EQ(system.files[kPath],
            "; Parlino options\r\n"
            "[general]\r\n"
            "tasktray=1\r\n"
            "; my note\r\n"
            "Custom=\x93\xfa\x96\x7b\r\n"
            "ViewMode=1\r\n"
            "NoOffline=0\r\n"
            "noskypewindow=0\r\n"
            "videoautostart=0\r\n"
            "onlymessage=1\r\n"
            "\r\n"
            "[Other]\r\n"
            "ViewMode=3\r\n");
}

TEST(AppSettings, MissingSectionIsAppendedAfterALastLineWithoutBreak) {
  // The last line has no break, so one is added first; otherwise the section header would be glued
  // to "x=1".
  const std::string updated = UpdateSettingsText("[Other]\r\nx=1", AppSettings{1, 0, 0, 0, 0, 0});
  EXPECT_EQ(updated,
            "[Other]\r\nx=1\r\n[General]\r\nViewMode=1\r\nNoOffline=0\r\nnoskypewindow=0\r\n"
            "videoautostart=0\r\ntasktray=0\r\nonlymessage=0\r\n");
  // A key on the text's last line, without a line break, is rewritten whole.
  EXPECT_EQ(UpdateSettingsText("[General]\r\nViewMode=0", AppSettings{1, 0, 0, 0, 0, 0}),
            "[General]\r\nViewMode=1\r\nNoOffline=0\r\nnoskypewindow=0\r\nvideoautostart=0\r\n"
            "tasktray=0\r\nonlymessage=0\r\n");
}

// An editor may save the file as UTF-16 or with a UTF-8 byte order mark. It is read as the
// profile functions read it and written back in the same form, the user's lines kept.
TEST(AppSettings, FilesWithAByteOrderMarkAreReadAndKeptInTheirEncoding) {
  // Writes the byte order mark and then each unit as two bytes in the asked order: '[' (0x005B)
  // becomes 5B 00 in little endian and 00 5B in big endian.
  const auto utf16 = [](std::u16string_view units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += bigEndian ? high : low;
      bytes += bigEndian ? low : high;
    }
    return bytes;
  };
  // The comment line holds characters outside ASCII, so a conversion that loses them on the way in
  // or out shows in the compared bytes.
  const std::u16string before = u"; 設定\r\n[General]\r\nViewMode=0\r\ntasktray=1\r\n";
  const std::u16string after =
      u"; 設定\r\n[General]\r\nViewMode=0\r\ntasktray=0\r\nNoOffline=1\r\n"
      u"noskypewindow=0\r\nvideoautostart=0\r\nonlymessage=0\r\n";
  struct Case {
    std::string name, before, after;
  };
  const Case cases[] = {
      {"UTF-16 LE", utf16(before, false), utf16(after, false)},
      {"UTF-16 BE", utf16(before, true), utf16(after, true)},
      {"UTF-8 with a mark", "\xEF\xBB\xBF[General]\r\nViewMode=0\r\ntasktray=1\r\n",
       "\xEF\xBB\xBF[General]\r\nViewMode=0\r\ntasktray=0\r\nNoOffline=1\r\nnoskypewindow=0\r\n"
       "videoautostart=0\r\nonlymessage=0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeSystemServices system;
    system.files[kPath] = c.before;
    AppSettings s;
    LoadSettings(s, system, kPath);
    EXPECT_EQ(s.ViewMode, 0);
    EXPECT_EQ(s.tasktray, 1);
    s.tasktray = 0;
    // One key that is in the file and one that is not: the first is changed in place, the second
    // is appended, and both must be written in the file's own encoding.
    s.NoOffline = 1;
    ASSERT_TRUE(SaveSettings(s, system, kPath));
    EXPECT_EQ(system.files[kPath], c.after);
  }
}

TEST(AppSettings, AFileThatCannotBeWrittenOrReadIsLeftAlone) {
  testing::FakeSystemServices system;
  system.unwritable.insert(kPath);
  EXPECT_FALSE(SaveSettings(AppSettings{}, system, kPath));
  // A failed save leaves no empty or partial file behind.
  EXPECT_EQ(system.files.count(kPath), 0u);

  // A file that is there but cannot be read is not replaced by the six keys alone.
  system.unwritable.clear();
  system.files[kPath] = "[Mine]\r\nkeep=1\r\n";
  // The path is writable again by now, so the refusal below can only come from the failed read.
  // Saving has to read first, because it could not keep the user's lines otherwise.
  system.unreadable.insert(kPath);
  EXPECT_FALSE(SaveSettings(AppSettings{}, system, kPath));
  EXPECT_EQ(system.files[kPath], "[Mine]\r\nkeep=1\r\n");
}

}  // namespace
}  // namespace parlino
