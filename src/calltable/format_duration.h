#pragma once

#include <string>

namespace parlino {

// Elapsed call time as HH:MM:SS; every part has at least two digits and the hours as many as
// they need (360000 s is "100:00:00").
std::string FormatDuration(int seconds);

}  // namespace parlino
