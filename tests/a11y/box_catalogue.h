#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every message box the program can show, for the manual's chapter of boxes. No text is copied
// here: a box names the constants in the sources that hold its caption and its text, and the
// chapter is made by reading them from there. A box also names where it is shown (a source file
// and the text argument as written there), so that a box shown anywhere else is found missing.
namespace parlino::a11y {

inline constexpr std::string_view kBoxChapterHeading = "10. メッセージの一覧";

// A text literal of the sources: the constant (or function) name in a file of the repository.
struct SourceText {
  std::string_view file;
  std::string_view name;
};

// A piece of a box's text: the literal of a constant, or a placeholder for what the program fills
// in ("（Skype名）"); replace/with edit the literal (a "%d" the program fills).
struct TextPart {
  std::string_view placeholder;
  SourceText source;
  std::string_view replace;
  std::string_view with;
};

// A place that shows a box: a file and its text argument as written (blanks collapsed).
struct ShownAt {
  std::string_view file;
  std::string_view argument;
};

struct BoxEntry {
  std::string_view code;  // "CA001", or empty for a box without an error code
  SourceText caption;
  std::vector<TextPart> text;
  std::string_view when;             // for the manual: when the box appears, what its buttons do
  std::vector<ShownAt> shownAt;      // every place showing it
  std::vector<SourceText> sameText;  // other constants that must hold the same text
};

const std::vector<BoxEntry>& BoxCatalogue();

// Places that only pass on a text given to them (ShowCallError, the main window's ShowBox and
// PostBox, the link's message box), and the calls that show boxes: "MessageBox(",
// "messageBox_(", "ShowCallError(", "ShowBox(", "PostBox(".
const std::vector<ShownAt>& BoxForwarders();
inline constexpr std::string_view kBoxCalls[] = {"MessageBox(", "messageBox_(", "ShowCallError(",
                                                 "ShowBox(", "PostBox("};

// The literal value of name in a C++ source text: the adjacent string literals after its first
// mention followed by '=' or '(' (escapes \r \n \t \" \\ read); none when not found.
std::optional<std::string> LiteralIn(std::string_view source, std::string_view name);

// The text arguments of every box call in a C++ source text, blanks collapsed; declarations
// ("std::string_view text") are left out.
std::vector<std::string> BoxCallArguments(std::string_view source);

// Every C++ file (.h, .cpp) under root/src, by its path from root ("src/app/app_settings.h").
std::map<std::string, std::string> ReadProgramSources(const std::string& root);

// The chapter's body from the catalogue, reading the texts through sources (file -> contents).
// Texts that could not be read are named in problems.
std::string BoxChapterBody(const std::map<std::string, std::string>& sources,
                           std::vector<std::string>& problems);

}  // namespace parlino::a11y
