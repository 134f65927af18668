#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/skype_transport.h"

namespace parlino::testing {

// Records what would cross the Skype wire. onSend runs inside SendCopyData, so a test can
// answer from inside the send, as Skype does.
class FakeSkypeTransport : public SkypeTransport {
 public:
  struct Sent {
    WindowHandle target;
    WindowHandle owner;
    std::string bytes;  // exactly what went out, terminating zero included
  };
  struct Notice {
    WindowHandle owner;
    unsigned message;
    std::string payload;
  };

  unsigned AttachMessage() const override { return kAttachMessage; }
  void BroadcastDiscover(WindowHandle owner) override { discoverBroadcasts.push_back(owner); }
  std::optional<long> SendCopyData(WindowHandle target, WindowHandle owner,
                                   std::string_view bytes) override {
    sent.push_back({target, owner, std::string(bytes)});
    if (onSend)
      onSend(sent.back());
    if (target == 0)
      return std::nullopt;
    return acceptResult;
  }
  void NotifyOwner(WindowHandle owner, unsigned message, std::string_view payload) override {
    notices.push_back({owner, message, std::string(payload)});
    const Notice notice = notices.back();
    const Notice* outer = inFlight_;
    inFlight_ = &notice;
    if (onNotify)
      onNotify(notice);
    inFlight_ = outer;
  }
  // The lParam that the message being delivered by NotifyOwner carries (0 when none is).
  std::intptr_t InFlightParam() const { return reinterpret_cast<std::intptr_t>(inFlight_); }
  std::optional<std::string_view> PayloadInFlight(std::intptr_t messageParam) const override {
    if (inFlight_ == nullptr || messageParam != InFlightParam())
      return std::nullopt;
    return std::string_view(inFlight_->payload);
  }

  // The commands sent, without their terminating zeros.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const auto& s : sent)
      out.push_back(s.bytes.substr(0, s.bytes.find('\0')));
    return out;
  }

  static constexpr unsigned kAttachMessage = 0xC123;
  std::optional<long> acceptResult = 1;  // nothing: the peer did not answer in time
  std::vector<WindowHandle> discoverBroadcasts;
  std::vector<Sent> sent;
  std::vector<Notice> notices;
  std::function<void(const Sent&)> onSend;
  std::function<void(const Notice&)> onNotify;

 private:
  const Notice* inFlight_ = nullptr;
};

}  // namespace parlino::testing
