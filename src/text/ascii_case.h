#pragma once

#include <cstddef>
#include <string_view>

namespace parlino::text {

// Equality that ignores the case of ASCII letters only; every other byte must match exactly.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

// The order of the same comparison: ASCII letters compared as lower case, bytes as unsigned.
struct LessIgnoringAsciiCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    auto lower = [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
    };
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
      if (lower(a[i]) != lower(b[i]))
        return lower(a[i]) < lower(b[i]);
    }
    return a.size() < b.size();
  }
};

}  // namespace parlino::text
