#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace parlino::test_paths {

// The checkout's root folder (test_paths.cpp.in, filled in when the build is configured). A
// function and not a compiler definition: a path on every compiler command line would keep the
// compiler cache from serving a clone in another folder.
const char* SourceDir();

// The unit tests' data files.
inline std::filesystem::path TestDataDir() {
  return std::filesystem::path(SourceDir()) / "tests" / "unit" / "data";
}

// The whole text of a file of the checkout ("resources/parlino.rc"); empty when it cannot be read.
inline std::string ReadSourceFile(const char* path) {
  std::ifstream in(std::filesystem::path(SourceDir()) / path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace parlino::test_paths
