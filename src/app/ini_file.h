#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_services.h"

namespace parlino {

// The text of "Parlino.ini" as the profile functions see it: a file that begins with a byte
// order mark (an editor may save it so) is read in that encoding, any other file is code page
// 932. Names and values the program writes are ASCII, so a UTF-16 file is edited as UTF-8 and
// stored back in the encoding it was found in.

// The file's text without its byte order mark; nullopt when it cannot be read.
std::optional<std::string> ReadIniText(SystemServices& system, const std::string& path);

// Replaces the file as a whole (temporary file and rename) with edit(its text), in the encoding
// it was found in; a missing file is made, code page 932. A file that exists but cannot be read
// is left alone rather than replaced by only what edit adds. False when nothing was written.
bool RewriteIniFile(SystemServices& system, const std::string& path,
                    const std::function<std::string(std::string_view text)>& edit);

}  // namespace parlino
