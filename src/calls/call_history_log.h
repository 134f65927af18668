#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_services.h"

namespace parlino {

// The call histories beside the executable: "HistoryOut.log" and "HistoryIn.log", one line per
// call ("YYYY/MM/DD hh:mm:ss,<Skype name>"), oldest first, code page 932 with CR LF line ends,
// at most 100 lines. Every rewrite goes to a temporary file that then replaces the old one, so a
// crash leaves either the old file or the new one.
inline constexpr std::size_t kHistoryMaxLines = 100;

std::string HistoryFilePath(SystemServices& system, bool incoming);

// Appends one line for partner (UTF-8) with the local time the call began, dropping the oldest
// lines so that the file keeps at most 100. False when the file could not be read back or
// written; the file is then left as it was. Waits for the disk: the program calls it through
// HistoryWriter, off the user-interface thread.
bool AppendHistoryLine(SystemServices& system, bool incoming, std::string_view partner,
                       const SystemServices::LocalTime& time);

// The lines of a history file's bytes, without their line ends (CR LF or a bare LF); a last line
// without a line end counts. At most the last maxLines lines when maxLines is not 0.
std::vector<std::string_view> HistoryLines(std::string_view bytes, std::size_t maxLines = 0);

// A line's parts: the time is the text before the first comma (empty without a comma), the
// name the text after it (the whole line without a comma).
std::string_view HistoryTime(std::string_view line);
std::string_view HistoryName(std::string_view line);

// Rewrites the file without every line equal to line (bytes compared; the other lines keep
// their bytes and get CR LF). What the removal came to:
enum class HistoryRemoval { kRemoved, kUnreadable, kUnwritable };
HistoryRemoval RemoveHistoryLine(SystemServices& system, std::string_view path,
                                 std::string_view line);

}  // namespace parlino
