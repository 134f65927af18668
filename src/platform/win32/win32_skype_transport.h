#pragma once

#include "platform/skype_transport.h"

namespace parlino::win32 {

// The Skype desktop API over window messages.
class Win32SkypeTransport : public SkypeTransport {
 public:
  Win32SkypeTransport();

  unsigned AttachMessage() const override { return attachMessage_; }
  void BroadcastDiscover(WindowHandle owner) override;
  std::optional<long> SendCopyData(WindowHandle target, WindowHandle owner,
                                   std::string_view bytes) override;
  // For a non-empty payload lParam points at a COPYDATASTRUCT (dwData 0) holding the payload and
  // a terminating zero, like the command that was sent; otherwise lParam is 0.
  void NotifyOwner(WindowHandle owner, unsigned message, std::string_view payload) override;
  std::optional<std::string_view> PayloadInFlight(std::intptr_t messageParam) const override;

 private:
  unsigned attachMessage_;
  unsigned discoverMessage_;
};

}  // namespace parlino::win32
