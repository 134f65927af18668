#pragma once

#include <chrono>
#include <functional>

namespace parlino::e2e {

inline constexpr std::chrono::milliseconds kDefaultWait{10000};

// Polls condition every 20 ms until it holds (true) or timeout has passed (false). The condition
// is always evaluated at least once, and once more after the deadline.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kDefaultWait);

}  // namespace parlino::e2e
