// The manual's chapter of message boxes against the program's own texts: every box the sources
// show is in the catalogue, and the chapter is what the catalogue makes of the sources' texts.
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "box_catalogue.h"
#include "key_list.h"
#include "test_paths.h"

namespace parlino::a11y {
namespace {

// Both chapter tests work from this one read of the sources, done at the first call and kept for
// the rest of the run. The keys are paths from the checkout's root with forward slashes, which the
// prefix test on "src/platform/" relies on.
const std::map<std::string, std::string>& Sources() {
  static const std::map<std::string, std::string> sources =
      ReadProgramSources(test_paths::SourceDir());
  return sources;
}

// Opened in binary so that line ends reach the comparison exactly as they are stored. A manual
// that cannot be opened gives an empty string here, not an error.
std::string ReadManual() {
  std::ifstream in(std::string(test_paths::SourceDir()) + "/docs/Manual.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BoxChapter, EveryBoxTheProgramShowsIsInTheCatalogueAndEveryPlaceListedShowsOne) {
  // Sets of file and argument: a file that shows the same argument twice counts once, so the test
  // compares which boxes are shown and not how many calls show them.
  std::set<std::pair<std::string, std::string>> listed;
  for (const BoxEntry& box : BoxCatalogue())
    for (const ShownAt& at : box.shownAt)
      listed.emplace(at.file, at.argument);
  // The forwarders join the same set, so the last loop demands that these places, too, are still
  // found in the sources.
  for (const ShownAt& at : BoxForwarders())
    listed.emplace(at.file, at.argument);

  std::set<std::pair<std::string, std::string>> found;
  for (const auto& [file, text] : Sources()) {
    if (file.starts_with("src/platform/"))
      continue;  // the seams declare and implement MessageBox, they show nothing of their own
    for (const std::string& argument : BoxCallArguments(text))
      found.emplace(file, argument);
  }
  // With nothing found, the next loop would pass without having checked a single box.
  ASSERT_FALSE(found.empty()) << "no box found in " << test_paths::SourceDir() << "/src";
  for (const auto& [file, argument] : found)
    EXPECT_TRUE(listed.count({file, argument}))
        << file << " shows a box with \"" << argument
        << "\" that tests/a11y/box_catalogue.cpp does not list (add it, then write the manual's "
           "chapter anew with build/native/tests/a11y/manual-box-list docs/Manual.txt)";
  // The other direction catches stale entries: a box removed from the sources, or whose argument
  // was reworded, must leave the catalogue too.
  for (const auto& [file, argument] : listed)
    EXPECT_TRUE(found.count({file, argument}))
        << "tests/a11y/box_catalogue.cpp lists \"" << argument << "\" in " << file
        << ", which shows no such box";
}

TEST(BoxChapter, TheManualListsEveryBoxWithTheProgramsTexts) {
  std::vector<std::string> problems;
  // Texts that cannot be made into the chapter are reported through problems. They are checked
  // first, because a difference further down may only be their consequence.
  const std::string expected = BoxChapterBody(Sources(), problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  const std::optional<std::string> manual = ChapterBody(ReadManual(), kBoxChapterHeading);
  // ASSERT and not EXPECT, since the next check dereferences the optional.
  ASSERT_TRUE(manual.has_value()) << "docs/Manual.txt has no chapter " << kBoxChapterHeading;
  EXPECT_EQ(*manual, expected)
      << "the chapter of boxes in docs/Manual.txt differs from the program's texts; write it "
         "anew with build/native/tests/a11y/manual-box-list docs/Manual.txt";
  // Every error code of the program is in the chapter, once.
  for (const BoxEntry& box : BoxCatalogue()) {
    if (box.code.empty())
      continue;
    // The code is searched with what ends it, a closing parenthesis or a blank. Without that end a
    // code 12 would count as found in the text of a code 123.
    const std::string code = "(Error:" + std::string(box.code) + ")";
    const std::string plain = "Error:" + std::string(box.code) + " ";
    EXPECT_TRUE(expected.find(code) != std::string::npos ||
                expected.find(plain) != std::string::npos)
        << box.code << " is not in its own text";
  }
}

TEST(BoxChapter, LiteralsAreReadWholeAndOnlyForTheirOwnName) {
  // A small source text with the forms a literal can take: a name that begins like another one,
  // escapes, neighbouring literals over two lines, and a literal inside a function.
  const std::string source =
      "constexpr const char* kTextLonger = \"other\";\n"
      "constexpr const char* kText =\n"
      "    \"first \\\"part\\\"\\r\\n\"  // a comment between is not allowed, blanks are\n"
      "    ;\n"
      "inline constexpr std::string_view kTwo = \"a\" \"b\"\n   \"c\";\n"
      "inline std::string Count(int n) { return Format(\"%d個\", n); }\n"
      "void Use() { Show(kText); }\n";
  // kTextLonger stands first and begins with the same letters, so a search for the bare prefix
  // would give "other". The escapes come back as the characters they mean, not as backslashes.
  EXPECT_EQ(LiteralIn(source, "kText"), "first \"part\"\r\n");
  EXPECT_EQ(LiteralIn(source, "kTextLonger"), "other");
  // Neighbouring literals are joined as the compiler joins them, here across a line break.
  EXPECT_EQ(LiteralIn(source, "kTwo"), "abc");
  // For a function, the name leads to the literal in its body, with the format's placeholder left
  // as it is.
  EXPECT_EQ(LiteralIn(source, "Count"), "%d個");
  // An unknown name gives no value, which keeps it apart from a literal that is empty.
  EXPECT_EQ(LiteralIn(source, "kMissing"), std::nullopt);
}

TEST(BoxChapter, CallArgumentsAreTheTextArgumentAsWritten) {
  const std::string source =
      "int MessageBox(std::string_view text, std::string_view caption, unsigned flags);\n"
      "surface_->MessageBox(kNoLog, kTitle, mb::kOk);\n"
      "surface.MessageBox(std::to_string(Count(a, b)) +\n      kFound, kCaption, mb::kOk);\n"
      "surface_->MessageBox(name + \"を、削除(する)？\", kCaption, 0);\n"
      "ShowCallError(call_errors::kNoPartner);\n"
      "messageBox_(kRefusedText, kRefusedCaption, 0);\n"
      "void ShowCallError(const char* text);\n"
      "int MyMessageBox(kNotACall);\n";
  // The vector pins the order as well: the refused text precedes the ShowCallError argument
  // although it follows it in the source, so results are grouped by the called name. The comma in
  // Count(a, b) does not end the argument, and the line break before kFound shrinks to one blank.
  // The two declarations and MyMessageBox, which merely ends in the name, give nothing.
  EXPECT_EQ(BoxCallArguments(source),
            (std::vector<std::string>{"kNoLog", "std::to_string(Count(a, b)) + kFound",
                                      "name + \"を、削除(する)？\"", "kRefusedText",
                                      "call_errors::kNoPartner"}));
}

}  // namespace
}  // namespace parlino::a11y
