#pragma once

#include <string_view>

#include "resource.h"

namespace parlino {

// The presence picture (bitmaps 168..174) of a Skype presence word; "OFFLINE" for any other.
inline int PresencePicture(std::string_view word) {
  if (word == "ONLINE")
    return IDB_PRESENCE_ONLINE;
  if (word == "SKYPEME")
    return IDB_PRESENCE_SKYPEME;
  if (word == "AWAY")
    return IDB_PRESENCE_AWAY;
  if (word == "NA")
    return IDB_PRESENCE_NA;
  if (word == "DND")
    return IDB_PRESENCE_DND;
  if (word == "INVISIBLE")
    return IDB_PRESENCE_INVISIBLE;
  return IDB_PRESENCE_OFFLINE;
}

}  // namespace parlino
