#include "calls/call_history_log.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "text/encoding.h"

namespace parlino {
namespace {

std::string Timestamp(const SystemServices::LocalTime& time) {
  if (time.year <= 0 || time.year > 9999)
    return {};  // a time that cannot be formatted leaves the time empty
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

// How much of a file's end an append reads to find the lines it keeps: the 99 lines of a file
// written here take about 4 KB. Only when lines edited by hand make them longer is the whole file
// read, so a ringing call never waits for a hand-made file of millions of lines to be read.
constexpr std::size_t kAppendReadBytes = 64 * 1024;

// Does tail, the end of a file, hold the file's last `lines` lines whole (a line end before each)?
bool HoldsLastLines(std::string_view tail, std::size_t lines) {
  std::size_t end = tail.size();
  if (end > 0 && tail[end - 1] == '\n')
    --end;  // the last line's own line end
  return static_cast<std::size_t>(std::count(tail.begin(), tail.begin() + end, '\n')) >= lines;
}

}  // namespace

std::string HistoryFilePath(SystemServices& system, bool incoming) {
  std::string path = system.ExeDirectory();
  if (!path.empty() && path.back() != '\\')
    path += '\\';
  return path + (incoming ? "HistoryIn.log" : "HistoryOut.log");
}

std::vector<std::string_view> HistoryLines(std::string_view bytes, std::size_t maxLines) {
  // Only the wanted tail is split: a file edited by hand may hold millions of lines.
  std::size_t begin = 0;
  if (maxLines != 0) {
    std::size_t end = bytes.size();
    if (end > 0 && bytes[end - 1] == '\n')
      --end;  // the last line's own line end
    std::size_t found = 0;
    while (end > 0 && found < maxLines) {
      const std::size_t lf = bytes.rfind('\n', end - 1);
      ++found;
      if (lf == std::string_view::npos) {
        end = 0;
        break;
      }
      end = lf;
      if (found == maxLines)
        begin = lf + 1;
    }
  }
  std::vector<std::string_view> lines;
  std::string_view rest = bytes.substr(begin);
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    lines.push_back(WithoutCr(rest.substr(0, lf)));
    if (lf == std::string_view::npos)
      break;
    rest.remove_prefix(lf + 1);
  }
  return lines;
}

std::string_view HistoryTime(std::string_view line) {
  const std::size_t comma = line.find(',');
  return comma == std::string_view::npos ? std::string_view() : line.substr(0, comma);
}

std::string_view HistoryName(std::string_view line) {
  const std::size_t comma = line.find(',');
  return comma == std::string_view::npos ? line : line.substr(comma + 1);
}

bool AppendHistoryLine(SystemServices& system, bool incoming, std::string_view partner,
                       const SystemServices::LocalTime& time) {
  const std::string line = Timestamp(time) + "," + text::Utf8ToCp932(partner);
  const std::string path = HistoryFilePath(system, incoming);

  std::optional<std::string> old = system.ReadFileTail(path, kAppendReadBytes);
  if (old && old->size() >= kAppendReadBytes && !HoldsLastLines(*old, kHistoryMaxLines - 1))
    old = system.ReadFile(path);
  if (!old && system.FileExists(path))
    return false;  // there, but unreadable: rewriting it would lose the history
  std::string bytes;
  if (old) {
    for (std::string_view kept : HistoryLines(*old, kHistoryMaxLines - 1)) {
      bytes += kept;
      bytes += "\r\n";
    }
  }
  bytes += line + "\r\n";
  return system.WriteFileAtomic(path, bytes);
}

HistoryRemoval RemoveHistoryLine(SystemServices& system, std::string_view path,
                                 std::string_view line) {
  const std::optional<std::string> old = system.ReadFile(path);
  if (!old)
    return HistoryRemoval::kUnreadable;
  std::string bytes;
  bytes.reserve(old->size());
  for (std::string_view kept : HistoryLines(*old)) {
    if (kept == line)
      continue;
    bytes += kept;
    bytes += "\r\n";
  }
  return system.WriteFileAtomic(path, bytes) ? HistoryRemoval::kRemoved
                                             : HistoryRemoval::kUnwritable;
}

}  // namespace parlino
