#include "calls/history_list.h"

#include <algorithm>
#include <functional>

#include "calls/call_history_log.h"
#include "contacts/contact_names.h"

namespace parlino {

void HistoryList::Load(std::string_view tail) {
  Clear();
  if (tail.size() >= kReadBytes) {
    const std::size_t lf = tail.find('\n');  // the line the tail begins inside is not whole
    tail.remove_prefix(lf == std::string_view::npos ? tail.size() : lf + 1);
  }
  const std::vector<std::string_view> lines = HistoryLines(tail, kReadLines);
  lines_.reserve(lines.size());
  for (std::string_view line : lines) {
    // File order: a later line of the same partner is newer and wins.
    latestByName_.insert_or_assign(std::string(HistoryName(line)), std::string(line));
    lines_.emplace_back(line);
  }
  SortLines(false);
  if (lines_.size() > kHistoryMaxLines)
    lines_.resize(kHistoryMaxLines);
}

void HistoryList::Clear() {
  lines_.clear();
  latestByName_.clear();
}

void HistoryList::SortLines(bool ascending) {
  SortNames(lines_, ascending ? 1 : 0);
}

std::vector<std::string> HistoryList::RowLines(bool hideRepeats, bool ascending) const {
  if (!hideRepeats)
    return lines_;
  std::vector<std::string> rows;
  rows.reserve(latestByName_.size());
  if (ascending) {
    for (const auto& [name, line] : latestByName_)
      rows.push_back(line);
  } else {
    for (auto it = latestByName_.rbegin(); it != latestByName_.rend(); ++it)
      rows.push_back(it->second);
  }
  return rows;
}

}  // namespace parlino
