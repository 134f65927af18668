#include "mainwindow/startup_shortcut.h"

namespace parlino {

std::string StartupShortcutPath(SystemServices& system) {
  std::string folder = system.StartupFolder();
  if (folder.empty())
    return {};
  if (folder.back() != '\\')
    folder += '\\';
  return folder + "Parlino.lnk";
}

bool StartupShortcutExists(SystemServices& system) {
  const std::string path = StartupShortcutPath(system);
  return !path.empty() && system.FileExists(path);
}

}  // namespace parlino
