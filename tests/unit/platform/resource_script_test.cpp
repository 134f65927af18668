// Checks of resources/parlino.rc read as text: access keys unique within each dialog and each
// menu level, and the main window's controls with their documented ids and captions.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "test_paths.h"

namespace {

// A file that cannot be opened gives an empty string and no error, so callers have to check that
// they found what they expect. Binary mode keeps any carriage returns in the text.
std::string ReadResourceFile(const char* name) {
  auto path = std::filesystem::path(parlino::test_paths::SourceDir()) / "resources" / name;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Maps the names in resource.h to their numbers. Defines whose value does not start with a number
// are skipped, and for a repeated name the last one counts.
std::map<std::string, int> ResourceIds() {
  std::map<std::string, int> ids;
  std::istringstream in(ReadResourceFile("resource.h"));
  std::regex define(R"(^#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|\d+)\b)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    // Base 0 lets the prefix decide: both 0x80 and 128 give 128.
    if (std::regex_search(line, m, define))
      ids[m[1]] = std::stoi(m[2], nullptr, 0);
  }
  return ids;
}

// The access key of a caption: the character after a single "&", upper-cased; 0 when none.
char AccessKey(const std::string& caption) {
  // Stopping one short of the end means a trailing "&" is no access key, and an empty caption is
  // not read at all.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&')
      continue;
    if (caption[i + 1] == '&') {
      // A doubled "&" is a literal one, so both characters are passed over; otherwise the second
      // would be taken as marking a key.
      ++i;
      continue;
    }
    // The captions contain non-ASCII text, and toupper is undefined for negative char values,
    // hence the cast.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  size_t e = s.find_last_not_of(" \t\r");
  // A line of nothing but blanks has no first character to cut from, so it becomes empty.
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string FirstQuoted(const std::string& line) {
  size_t open = line.find('"');
  // A missing opening quote carries npos on into close, so one check covers both missing quotes.
  size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// One group of captions whose access keys must differ: a dialog's controls or a menu level.
struct CaptionGroup {
  std::string where;
  std::vector<std::string> captions;
};

// Walks the script line by line with a stack of open blocks. A header only sets the pending name;
// the next BEGIN creates the group, and lines such as a dialog's STYLE or FONT may stand in
// between.
std::vector<CaptionGroup> CaptionGroups(const std::string& script) {
  std::vector<CaptionGroup> groups;
  std::vector<size_t> open;  // indexes into groups of the blocks being read, innermost last
  std::string pendingName;   // the statement that the next BEGIN opens
  std::istringstream in(script);
  for (std::string raw; std::getline(in, raw);) {
    std::string line = Trim(raw);
    if (line.empty() || line.rfind("//", 0) == 0)
      continue;
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (second == "DIALOGEX" || second == "DIALOG" || second == "MENU") {
      pendingName = first + " " + second;
    } else if (first == "POPUP") {
      // A popup's own caption competes with its siblings, so it goes to the enclosing level, while
      // its items go to the group its BEGIN opens.
      if (!open.empty())
        groups[open.back()].captions.push_back(FirstQuoted(line));
      pendingName = "POPUP " + FirstQuoted(line);
    } else if (first == "BEGIN") {
      groups.push_back({pendingName, {}});
      open.push_back(groups.size() - 1);
      // A BEGIN without a recognised header then gets this name and not that of the block before
      // it.
      pendingName = "block";
    } else if (first == "END") {
      if (!open.empty())
        open.pop_back();
    } else if (!open.empty() && line.find('"') != std::string::npos &&
               (first == "MENUITEM" || first == "LTEXT" || first == "RTEXT" || first == "CTEXT" ||
                first == "PUSHBUTTON" || first == "DEFPUSHBUTTON" || first == "CONTROL" ||
                first == "GROUPBOX" || first == "AUTOCHECKBOX")) {
      groups[open.back()].captions.push_back(FirstQuoted(line));
    }
  }
  return groups;
}

TEST(ResourceScript, AccessKeysAreUniqueInEveryDialogAndMenuLevel) {
  auto groups = CaptionGroups(ReadResourceFile("parlino.rc"));
  // With an unreadable script there would be no groups and the loop would pass without comparing
  // anything; the names gathered here let the list at the end catch that.
  std::set<std::string> menusAndDialogs;
  for (const CaptionGroup& group : groups) {
    menusAndDialogs.insert(group.where);
    std::map<char, std::string> seen;
    for (const std::string& caption : group.captions) {
      char key = AccessKey(caption);
      if (key == 0)
        continue;
      // emplace keeps the earlier caption when the key is taken, so the message can show both.
      auto [it, inserted] = seen.emplace(key, caption);
      EXPECT_TRUE(inserted) << group.where << ": \"" << caption << "\" and \"" << it->second
                            << "\" share the access key " << key;
    }
  }
  // Every dialog and menu was read.
  for (const char* resource : {
           "IDD_MAIN DIALOGEX",
           "IDD_ABOUTBOX DIALOGEX",
           "IDR_MAIN_MENU MENU",
           "IDR_TRAY_MENU MENU",
           "IDD_RINGING DIALOGEX",
           "IDR_RINGING_MENU MENU",
           "IDD_HISTORY DIALOGEX",
           "IDR_HISTORY_MENU MENU",
       })
    EXPECT_EQ(menusAndDialogs.count(resource), 1u) << resource;
}

TEST(ResourceScript, AccessKeyOfCaption) {
  EXPECT_EQ(AccessKey("通話開始(&G)"), 'G');
  EXPECT_EQ(AccessKey("a && b"), 0);
  // The pair at 0 and 1 is skipped, x is passed, and the "&" at 3 marks y.
  EXPECT_EQ(AccessKey("&&x&y"), 'Y');
}

TEST(ResourceScript, MainWindowHasEveryDocumentedControl) {
  auto ids = ResourceIds();
  std::string script = ReadResourceFile("parlino.rc");
  struct Control {
    int id;
    const char* caption;  // nullptr for controls without one
  };
  const Control controls[] = {
      {1132, nullptr},          {1124, nullptr},
      {1125, nullptr},          {1117, "通話先の選択(&W)..."},
      {1053, "通話開始(&G)"},   {1139, "ログイン名(&A)"},
      {1133, nullptr},          {1140, "ログイン状態(&B)"},
      {1134, nullptr},          {1141, "相手名(&N)"},
      {1135, nullptr},          {1142, "相手の状態(&D)"},
      {1136, nullptr},          {1143, "通話ステータス(&U)"},
      {1137, nullptr},          {1144, "通話時間(&T)"},
      {1138, nullptr},          {1001, "保留(&O)"},
      {1002, "ビデオ開始(&V)"},
  };
  size_t mainStart = script.find("IDD_MAIN DIALOGEX");
  ASSERT_NE(mainStart, std::string::npos);
  // The dialog ends at the first END in column one, so an indented END does not cut it short.
  std::string mainDialog = script.substr(mainStart, script.find("\nEND", mainStart) - mainStart);
  for (const Control& control : controls) {
    // Other dialogs reuse the number under names of their own: the name the main window uses.
    std::string name;
    size_t at = std::string::npos;
    // Several names can share a number, so the search goes on until one occurs in this dialog. If
    // none does, name still holds the last one tried, which separates the two failures below.
    for (const auto& [n, value] : ids) {
      if (value != control.id || n.rfind("IDC_", 0) != 0)
        continue;
      name = n;
      // The commas on both sides keep a name from matching inside a longer one.
      at = mainDialog.find(", " + name + ",");
      if (at != std::string::npos)
        break;
    }
    ASSERT_FALSE(name.empty()) << "no IDC_ name for " << control.id;
    ASSERT_NE(at, std::string::npos) << control.id << " is not in dialog 102";
    if (control.caption != nullptr) {
      // The caption precedes the id in its statement, so the text from the line start up to the id
      // holds it; both must be on one line.
      size_t lineStart = mainDialog.rfind('\n', at);
      EXPECT_EQ(FirstQuoted(mainDialog.substr(lineStart + 1, at - lineStart)), control.caption)
          << name;
    }
  }
  // Indexing a missing name yields 0, so it fails the comparison and does not throw.
  EXPECT_EQ(ids["IDD_MAIN"], 102);
  EXPECT_EQ(ids["IDR_MAIN_MENU"], 129);
  EXPECT_EQ(ids["IDR_TRAY_MENU"], 172);
  EXPECT_EQ(ids["IDD_ABOUTBOX"], 100);
  EXPECT_EQ(ids["IDS_ABOUTBOX"], 101);
  EXPECT_EQ(ids["IDI_PARLINO"], 128);
}

}  // namespace
