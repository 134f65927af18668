#include "calls/call_history_log.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "text/encoding.h"

namespace parlino {
namespace {

std::string Timestamp(const SystemServices::LocalTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

// The file's lines without their line ends; a bare LF ends a line as CR LF does.
std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos)
      break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string HistoryFilePath(SystemServices& system, bool incoming) {
  std::string path = system.ExeDirectory();
  if (!path.empty() && path.back() != '\\')
    path += '\\';
  return path + (incoming ? "HistoryIn.log" : "HistoryOut.log");
}

void AppendHistoryLine(SystemServices& system, bool incoming, std::string_view partner) {
  const std::string line = Timestamp(system.Now()) + "," + text::Utf8ToCp932(partner);
  const std::string path = HistoryFilePath(system, incoming);

  const std::optional<std::string> old = system.ReadFile(path);
  if (!old) {
    (void)system.AppendToFile(path, line + "\r\n");
    return;
  }
  std::vector<std::string> lines = Lines(*old);
  const std::size_t keep = kHistoryMaxLines - 1;
  const std::size_t drop = lines.size() > keep ? lines.size() - keep : 0;
  std::string bytes;
  for (std::size_t i = drop; i < lines.size(); ++i)
    bytes += lines[i] + "\r\n";
  bytes += line + "\r\n";
  (void)system.WriteFileAtomic(path, bytes);
}

}  // namespace parlino
