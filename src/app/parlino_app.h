#pragma once

#include "platform/platform.h"

namespace parlino {

// The application object: creates the shared fonts and runs the main window modally; the
// process ends when the main window ends.
class CParlinoApp {
 public:
  explicit CParlinoApp(Platform& platform) : platform_(platform) {}
  int Run();

 private:
  Platform& platform_;
};

}  // namespace parlino
