// Writes the manual's chapter of message boxes from the program's own texts:
//   manual-box-list docs/Manual.txt
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "box_catalogue.h"
#include "key_list.h"
#include "test_paths.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: manual-box-list MANUAL\n";
    return 2;
  }
  std::vector<std::string> problems;
  const std::string body = parlino::a11y::BoxChapterBody(
      parlino::a11y::ReadProgramSources(parlino::test_paths::SourceDir()), problems);
  // Problems do not stop the run: the chapter is still written, and the exit code 1 tells of them.
  for (const std::string& problem : problems)
    std::cerr << problem << "\n";
  std::ostringstream manual;
  // The whole manual is read before the same path is opened for writing, which empties the file.
  manual << std::ifstream(argv[1], std::ios::binary).rdbuf();
  const std::optional<std::string> written =
      parlino::a11y::WithChapterBody(manual.str(), parlino::a11y::kBoxChapterHeading, body);
  // Returns before the output is opened, so a manual without the chapter stays as it was.
  if (!written) {
    std::cerr << argv[1] << " has no chapter \"" << parlino::a11y::kBoxChapterHeading << "\"\n";
    return 1;
  }
  std::ofstream(argv[1], std::ios::binary) << *written;
  return problems.empty() ? 0 : 1;
}
