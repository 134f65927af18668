#pragma once

#include <string_view>

namespace parlino {

// What the call status field of the main window and the call status list say about a call in
// this state ("不明" for a number outside the states).
std::string_view CallStateText(int state);

}  // namespace parlino
