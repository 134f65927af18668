#pragma once

#include <cstddef>
#include <string>

namespace parlino::skypesim {

// The longest text taken from one WM_COPYDATA; the sender's terminating zero makes 4096 bytes.
inline constexpr std::size_t kMaxCopyDataText = 4095;

// The text of one WM_COPYDATA: at most size bytes are read, up to the first zero byte. A text
// without a zero, or longer than kMaxCopyDataText, is cut at kMaxCopyDataText bytes.
std::string CopyDataText(const void* data, std::size_t size);

}  // namespace parlino::skypesim
