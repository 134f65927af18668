#pragma once

#include <string_view>

namespace parlino::testing {

// The width a list view cell takes in the lists' font (font::kLarge, 22 pixels: a full-width
// character 22 pixels wide, an ASCII one 11), with the 12 pixels of the cell's margins. What the
// Wine check measures exactly; this is the estimate a column's width is held to natively.
inline int ListCellWidth(std::string_view utf8) {
  int width = 12;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      width += 11;
    else if ((byte & 0xC0) != 0x80)
      width += 22;
  }
  return width;
}

}  // namespace parlino::testing
