/*
 * Polls on the calling thread, sleeping between checks, against a deadline on the steady clock,
 * which changes to the system time do not move.
 */
#include "driver/wait.h"

#include <thread>

namespace parlino::e2e {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // The condition may have come true since the check above; a zero timeout therefore checks
      // twice without sleeping.
      return condition();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace parlino::e2e
