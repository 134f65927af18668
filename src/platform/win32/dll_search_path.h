#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the speech library may be loaded from, in order, without the current directory: the
// executable's folder, the system folder, then every absolute folder of PATH. Portable (no
// Windows calls), so that the order is testable anywhere.
namespace parlino::win32 {

// True for "C:\..." / "C:/..." and for UNC paths ("\\server\share"). A drive-relative
// ("C:foo"), root-relative ("\foo") or relative path is not absolute: it would depend on the
// current directory.
inline bool IsAbsoluteWindowsPath(std::string_view path) {
  auto isSlash = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() >= 3 &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':' && isSlash(path[2]))
    return true;
  return path.size() >= 3 && isSlash(path[0]) && isSlash(path[1]) && !isSlash(path[2]);
}

inline std::string JoinWindowsPath(std::string_view folder, std::string_view file) {
  std::string path(folder);
  if (!path.empty() && path.back() != '\\' && path.back() != '/')
    path += '\\';
  path += file;
  return path;
}

// The full paths to try, in order. pathVariable is PATH as it is: entries separated by ';',
// each possibly in double quotes; empty and non-absolute entries are skipped.
inline std::vector<std::string> LibraryCandidates(std::string_view fileName,
                                                  std::string_view exeFolder,
                                                  std::string_view systemFolder,
                                                  std::string_view pathVariable) {
  std::vector<std::string> candidates;
  auto add = [&](std::string_view folder) {
    if (IsAbsoluteWindowsPath(folder))
      candidates.push_back(JoinWindowsPath(folder, fileName));
  };
  add(exeFolder);
  add(systemFolder);
  while (!pathVariable.empty()) {
    size_t end = pathVariable.find(';');
    std::string_view entry = pathVariable.substr(0, end);
    pathVariable =
        end == std::string_view::npos ? std::string_view() : pathVariable.substr(end + 1);
    while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t'))
      entry.remove_prefix(1);
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t'))
      entry.remove_suffix(1);
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"')
      entry = entry.substr(1, entry.size() - 2);
    add(entry);
  }
  return candidates;
}

}  // namespace parlino::win32
