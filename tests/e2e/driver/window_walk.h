#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "driver/e2e_test.h"
#include "window_catalogue.h"

namespace parlino::e2e {

// The base of the tests that open every window of Parlino in turn (tests/a11y/window_catalogue
// lists them): Parlino started on a small world with the debug window on and a chat begun, and
// each window opened from the attached main window as a user opens it, visited, and closed.
class WindowWalkTest : public E2eTest {
 protected:
  // The companion, the simulator playing the walk's world plus extraWorld (more scenario lines)
  // and Parlino started: the attached main window once a chat has begun, else nullptr after a
  // test failure.
  HWND StartForWalk(StartedProcess& parlino, const std::string& extraWorld = "");

  // Calls visit(entry, number, window) for every window of the catalogue, numbered from 1 in
  // its order, while the window is open; a window that does not open is a test failure.
  using Visit = std::function<void(const a11y::CatalogueEntry& entry, int number, HWND window)>;
  void WalkEveryWindow(const StartedProcess& parlino, HWND main, const Visit& visit);

  // Whether the walk knows how to open the catalogue's window of templateId.
  static bool Walks(int templateId);
};

}  // namespace parlino::e2e
