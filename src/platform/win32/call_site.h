#pragma once

#include <array>
#include <cstddef>

namespace parlino::win32 {

// Whether the bytes just before an address end with a call instruction, as the bytes before a
// return address do: E8 rel32, or FF /2 with any operand form (register, [reg], disp8, disp32,
// with or without SIB). Used to tell return addresses among the words of a stack.
inline bool EndsWithCall(const std::array<unsigned char, 8>& before) {
  const auto at = [&](std::size_t back) { return before[before.size() - back]; };
  if (at(5) == 0xE8)
    return true;
  for (std::size_t length : {2, 3, 4, 6, 7}) {
    if (at(length) == 0xFF && (at(length - 1) & 0x38) == 0x10)
      return true;
  }
  return false;
}

}  // namespace parlino::win32
