#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace parlino {

// One history file's lines as the history window lists them. Lines keep the file's bytes (code
// page 932, or whatever a hand edit left), so that a line chosen for deletion matches the file.
class HistoryList {
 public:
  // How many lines, counted from the end of the file, are read: the file itself holds at most
  // 100, and one edited by hand to millions of lines must still open at once.
  static constexpr std::size_t kReadLines = 1000;
  // And at most this many bytes from the end: the line they begin inside is left out.
  static constexpr std::size_t kReadBytes = 1024 * 1024;

  // Reads the lines, sorts them newest first and keeps the first 100. tail is the end of the
  // file, as ReadFileTail gives it with kReadBytes.
  void Load(std::string_view tail);
  void Clear();
  // Sorts the list in byte order (the time comes first, so descending is newest first).
  void SortLines(bool ascending);

  // The line each row shows: every line of the list in its order, or, hiding repeats, each
  // partner's newest line in the order of the partners' names.
  std::vector<std::string> RowLines(bool hideRepeats, bool ascending) const;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::map<std::string, std::string, std::less<>> latestByName_;  // name -> its newest line
};

}  // namespace parlino
