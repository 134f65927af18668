#pragma once

#include <string>

#include "platform/system_services.h"

namespace parlino {

// "Parlino.lnk" in the user's start-up folder; empty when that folder is unavailable.
std::string StartupShortcutPath(SystemServices& system);

// Whether the program's shortcut is in the start-up folder.
bool StartupShortcutExists(SystemServices& system);

// Creates (create true) the shortcut to the running executable, or deletes it. False when the
// start-up folder is unavailable or the shell or the file system refused.
bool SetStartupShortcut(SystemServices& system, bool create);

}  // namespace parlino
