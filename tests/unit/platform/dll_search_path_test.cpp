/*
 * Checks which folders may supply a library: those named by a full drive or share path, tried in a
 * fixed order, with unusable entries dropped.
 */
#include "platform/win32/dll_search_path.h"

#include <gtest/gtest.h>

namespace parlino::win32 {
namespace {

TEST(IsAbsoluteWindowsPath, OnlyPathsThatDoNotDependOnTheCurrentDirectory) {
  struct Case {
    const char* path;
    bool absolute;
  };
  // A drive letter alone is not enough: "C:tools" depends on the current directory of drive C, and
  // "\tools" on the current drive.
  const Case cases[] = {
      {"C:\\Windows\\system32", true},
      {"c:/tools", true},
      {"\\\\server\\share", true},
      {"C:", false},
      {"C:tools", false},
      {"\\tools", false},
      {"tools", false},
      {".", false},
      {"..\\lib", false},
      {"", false},
      {"\\\\\\x", false},
      {"1:\\x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAbsoluteWindowsPath(c.path), c.absolute) << c.path;
}

TEST(LibraryCandidates, ExeFolderThenSystemFolderThenAbsolutePathEntries) {
  auto candidates =
      LibraryCandidates("LumivoxExt.dll", "C:\\Parlino\\", "C:\\Windows\\system32",
                        "C:\\A;;.;relative\\dir; \"C:\\Program Files\\B\" ;D:/c/;\\x");
  // Of the seven path entries, the empty one, ".", "relative\dir" and "\x" drop out. Quotes and
  // outer spaces are stripped, and "D:/c/" gains no second separator.
  std::vector<std::string> expected = {
      "C:\\Parlino\\LumivoxExt.dll", "C:\\Windows\\system32\\LumivoxExt.dll",
      "C:\\A\\LumivoxExt.dll",       "C:\\Program Files\\B\\LumivoxExt.dll",
      "D:/c/LumivoxExt.dll",
  };
  EXPECT_EQ(candidates, expected);
}

TEST(LibraryCandidates, NothingUsableGivesNoCandidate) {
  EXPECT_TRUE(LibraryCandidates("x.dll", "", "", "").empty());
  EXPECT_TRUE(LibraryCandidates("x.dll", "relative", "", ".;;;").empty());
}

}  // namespace
}  // namespace parlino::win32
