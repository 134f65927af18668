/*
 * Copies the text out of a raw message buffer, whether or not the sender ended it with a zero.
 */
#include "skype-sim/core/copydata_text.h"

#include <algorithm>
#include <cstring>

namespace parlino::skypesim {

std::string CopyDataText(const void* data, std::size_t size) {
  if (data == nullptr) {
    return {};
  }
  const char* bytes = static_cast<const char*>(data);
  // One byte more than the longest text, so that the zero behind 4095 characters is still found.
  std::size_t scan = std::min(size, kMaxCopyDataText + 1);
  const void* zero = std::memchr(bytes, 0, scan);
  if (zero != nullptr) {
    return std::string(bytes, static_cast<const char*>(zero));
  }
  return std::string(bytes, std::min(size, kMaxCopyDataText));
}

}  // namespace parlino::skypesim
