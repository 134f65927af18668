#pragma once

#include "platform/platform.h"

namespace parlino {

// The application object: runs the main window modally; the process ends when the main window
// ends. The dialog host has created the four shared fonts before and destroys them after.
class CParlinoApp {
 public:
  explicit CParlinoApp(Platform& platform) : platform_(platform) {}
  // The process's exit code: 0, also after a refused start.
  int Run();

 private:
  Platform& platform_;
};

}  // namespace parlino
