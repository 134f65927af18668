#include "calltable/format_duration.h"

#include <cstdio>

namespace parlino {

std::string FormatDuration(int seconds) {
  // Each part below ten gets a leading zero.
  auto part = [](int value) {
    char text[16];
    std::snprintf(text, sizeof text, value < 10 ? "0%d" : "%d", value);
    return std::string(text);
  };
  return part(seconds / 3600) + ":" + part(seconds / 60 % 60) + ":" + part(seconds % 60);
}

}  // namespace parlino
