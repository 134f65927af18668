/*
 * Works out the shortcut's path anew in each call and treats an empty path as failure, so no file
 * operation is tried without a start-up folder.
 */
#include "mainwindow/startup_shortcut.h"

namespace parlino {

std::string StartupShortcutPath(SystemServices& system) {
  std::string folder = system.StartupFolder();
  if (folder.empty())
    return {};
  // Adds the separator only when it is missing: "C:\Start" and "C:\Start\" both give
  // "C:\Start\Parlino.lnk".
  if (folder.back() != '\\')
    folder += '\\';
  return folder + "Parlino.lnk";
}

bool StartupShortcutExists(SystemServices& system) {
  const std::string path = StartupShortcutPath(system);
  return !path.empty() && system.FileExists(path);
}

bool SetStartupShortcut(SystemServices& system, bool create) {
  const std::string path = StartupShortcutPath(system);
  if (path.empty())
    return false;
  if (!create)
    return system.DeleteFile(path);
  const std::string target = system.ExecutablePath();
  return !target.empty() && system.CreateShortcut(path, target);
}

}  // namespace parlino
