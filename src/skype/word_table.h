#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "skype/reply_text.h"

namespace parlino {

// Skype's words of one vocabulary and what each stands for.
template <typename Value, std::size_t N>
using WordTable = std::array<std::pair<std::string_view, Value>, N>;

// What the first word of a value stands for (the rest is ignored); `other` for a word the table
// does not hold. Words are matched as Skype writes them, in capitals.
template <typename Value, std::size_t N>
Value ReadWord(const WordTable<Value, N>& words, std::string_view value, Value other) {
  const std::string_view word = reply_text::FirstWord(value);
  for (const auto& [keyword, meaning] : words) {
    if (word == keyword)
      return meaning;
  }
  return other;
}

}  // namespace parlino
