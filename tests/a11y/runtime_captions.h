#pragma once

#include "window_rules.h"

namespace parlino::a11y {

// Gives the controls of the window made from template templateId the captions the program sets
// on them while it runs (resources/control_captions.h), so that the rules and the manual's key
// list see every caption a control can show, not only the one it has now.
void AddRuntimeCaptions(int templateId, WindowDescription& window);

}  // namespace parlino::a11y
