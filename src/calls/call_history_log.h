#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/system_services.h"

namespace parlino {

// The call histories beside the executable: "HistoryOut.log" and "HistoryIn.log", one line per
// call ("YYYY/MM/DD hh:mm:ss,<Skype name>"), oldest first, code page 932 with CR LF line ends,
// at most 100 lines.
inline constexpr std::size_t kHistoryMaxLines = 100;

std::string HistoryFilePath(SystemServices& system, bool incoming);

// Appends one line for partner (UTF-8) with the local time of now, dropping the oldest lines so
// that the file keeps at most 100. Failures are not reported.
void AppendHistoryLine(SystemServices& system, bool incoming, std::string_view partner);

}  // namespace parlino
