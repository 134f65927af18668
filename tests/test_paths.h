#pragma once

#include <filesystem>

namespace parlino::test_paths {

// The checkout's root folder (test_paths.cpp.in, filled in when the build is configured). A
// function and not a compiler definition: a path on every compiler command line would keep the
// compiler cache from serving a clone in another folder.
const char* SourceDir();

// The unit tests' data files.
inline std::filesystem::path TestDataDir() {
  return std::filesystem::path(SourceDir()) / "tests" / "unit" / "data";
}

}  // namespace parlino::test_paths
