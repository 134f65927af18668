#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skype-sim/core/scenario.h"
#include "skype-sim/core/simulator.h"

// The simulator's command line.
namespace parlino::skypesim {

struct SimOptions {
  std::optional<int> attachStatus;  // overrides the scenario's
  std::string user;                 // overrides the scenario's own Skype name
  std::string scenarioPath;         // UTF-8
  std::string logPath;              // UTF-8
  std::string tracePath;            // UTF-8
  bool posted = false;              // replies after the client's call returned
  bool noise = false;
  bool mainWindow = false;  // show a window of Skype's main window class
  SkypeHabits habits;
  bool help = false;
};

extern const std::string_view kUsage;

// args without the program name; "--option value" and "--option=value" both work.
std::optional<SimOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

// Lets the command line override the loaded scenario; false with error when --user names a user
// the scenario already has.
bool ApplyOptions(const SimOptions& options, Scenario& scenario, std::string& error);

}  // namespace parlino::skypesim
