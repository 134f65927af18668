// Writes the key chapter of the manual from the dialog templates and menus of
// resources/parlino.rc: manual-key-list docs/Manual.txt
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "key_list.h"
#include "resource_script.h"
#include "script_key_chapter.h"
#include "test_paths.h"

namespace {

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty text. For the manual this ends in the "has no
  // chapter" message below.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: manual-key-list MANUAL\n";
    return 2;
  }
  const std::string resources = std::string(parlino::test_paths::SourceDir()) + "/resources/";
  const parlino::a11y::ResourceScript script = parlino::a11y::ReadResourceScript(
      ReadFile(resources + "parlino.rc"), ReadFile(resources + "resource.h"));
  // Problems in the script and windows without a template are only printed here; the chapter is
  // made from what could be read.
  for (const std::string& problem : script.problems)
    std::cerr << "parlino.rc: " << problem << "\n";
  std::vector<std::string> missing;
  const std::string body = parlino::a11y::KeyChapterFromScript(script, missing);
  for (const std::string& window : missing)
    std::cerr << "no template for " << window << "\n";
  const std::optional<std::string> manual =
      parlino::a11y::WithKeyChapterBody(ReadFile(argv[1]), body);
  // Leaving here keeps the manual unchanged, since opening it for writing below empties it.
  if (!manual) {
    std::cerr << argv[1] << " has no chapter \"" << parlino::a11y::kKeyChapterHeading << "\"\n";
    return 1;
  }
  std::ofstream(argv[1], std::ios::binary) << *manual;
  // The manual is already written at this point; 1 says that the new chapter may be incomplete.
  return script.problems.empty() && missing.empty() ? 0 : 1;
}
