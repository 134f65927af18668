#pragma once

#include <string>
#include <vector>

#include "resource_script.h"

namespace parlino::a11y {

// The manual's key chapter body as the templates give it: every window of the catalogue, in
// catalogue order. Catalogue windows without a template in the script are named in missing.
std::string KeyChapterFromScript(const ResourceScript& script, std::vector<std::string>& missing);

}  // namespace parlino::a11y
