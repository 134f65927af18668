#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/window_handle.h"

namespace parlino {

// The Skype desktop API wire: registered window messages and WM_COPYDATA.
class SkypeTransport {
 public:
  virtual ~SkypeTransport() = default;

  // The id of the registered message "SkypeControlAPIAttach" that Skype answers with.
  virtual unsigned AttachMessage() const = 0;

  // Broadcasts "SkypeControlAPIDiscover" to every top-level window, wParam = owner.
  virtual void BroadcastDiscover(WindowHandle owner) = 0;

  // How long a send waits for the target's answer. Skype answers at once; a peer that takes
  // longer is hung and must not freeze the program (its speech included).
  static constexpr unsigned kAnswerTimeLimitMs = 5000;

  // Sends WM_COPYDATA (dwData 0, the bytes as lpData/cbData) to target, wParam = owner, and
  // waits until the target's window procedure returns, at most kAnswerTimeLimitMs. Skype may
  // answer from inside this call: its texts are handled while the send waits. Returns the
  // target's result; nothing when target is 0, the window is gone or it did not answer in time.
  virtual std::optional<long> SendCopyData(WindowHandle target, WindowHandle owner,
                                           std::string_view bytes) = 0;

  // Sends an application message (0x8001, 0x8002, ...) to owner and waits for it to be handled.
  // payload is the command text for 0x8002 (the echo of a sent command) and empty otherwise.
  virtual void NotifyOwner(WindowHandle owner, unsigned message, std::string_view payload) = 0;

  // The payload of the message NotifyOwner is delivering on the calling thread right now, when
  // messageParam (the message's lParam) is that message's; nullopt for anything else, such as the
  // same message number sent from another thread or process, or posted.
  virtual std::optional<std::string_view> PayloadInFlight(std::intptr_t messageParam) const = 0;
};

}  // namespace parlino
