#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/fake_skype_transport.h"
#include "fakes/fake_system_services.h"
#include "platform/dialog_surface.h"
#include "skype/skype_link.h"

namespace parlino {

inline bool operator==(const SkypeEvent& a, const SkypeEvent& b) {
  return a.code == b.code && a.subject == b.subject && a.callId == b.callId && a.extra == b.extra &&
         a.value == b.value && a.index == b.index;
}

inline void PrintTo(const SkypeEvent& e, std::ostream* os) {
  *os << "{" << e.code << " subject=\"" << e.subject << "\" callId=\"" << e.callId << "\" extra=\""
      << e.extra << "\" value=\"" << e.value << "\" index=\"" << e.index << "\"}";
}

namespace testing {

// An event with only the given fields filled, in SkypeEvent's field order.
inline SkypeEvent Ev(int code, std::string subject = {}, std::string callId = {},
                     std::string value = {}, std::string index = {}) {
  SkypeEvent e;
  e.code = code;
  e.subject = std::move(subject);
  e.callId = std::move(callId);
  e.value = std::move(value);
  e.index = std::move(index);
  return e;
}

struct MessageBoxCall {
  std::string text;
  std::string caption;
  unsigned flags;
};

inline constexpr WindowHandle kOwner = 0x1001;
inline constexpr WindowHandle kSkypeWindow = 0x2002;

// A link owned by kOwner over fake seams, with the message boxes it showed.
class SkypeLinkTest : public ::testing::Test {
 protected:
  explicit SkypeLinkTest(int echo = 0)
      : link(
            transport, system,
            [this](std::string_view text, std::string_view caption, unsigned flags) {
              messageBoxes.push_back({std::string(text), std::string(caption), flags});
            },
            kOwner, echo) {}

  void Attach() { ASSERT_EQ(link.OnAttachStatus(0, kSkypeWindow), 4); }

  // Decodes a text as Skype sends it: the bytes and their terminating zero.
  SkypeEvent Receive(std::string_view text) {
    std::string bytes(text);
    bytes += '\0';
    return link.Decode(bytes);
  }

  std::string DebugLog() { return system.files["debug.log"]; }

  // A call told routing while the user's CALL waits, and the question about its partner that
  // the main window sends for it answered: the event of that answer.
  SkypeEvent RoutedWithPartner(const std::string& id, const std::string& partner,
                               const std::string& word = "ROUTING") {
    Receive("CALL " + id + " STATUS " + word);
    link.RequestPartnerHandle(id, purpose::kStartPartner);
    return Receive("CALL " + id + " PARTNER_HANDLE " + partner);
  }

  FakeSkypeTransport transport;
  FakeSystemServices system;
  std::vector<MessageBoxCall> messageBoxes;
  SkypeLink link;
};

// A link whose Skype answers chosen commands from inside their send, as Skype does; each answer
// is decoded there and kept in order.
class SkypeAnswersInsideTheSendTest : public SkypeLinkTest {
 protected:
  SkypeAnswersInsideTheSendTest() {
    Attach();
    transport.onSend = [this](const FakeSkypeTransport::Sent& sent) {
      const std::string command = sent.bytes.substr(0, sent.bytes.find('\0'));
      if (replies.count(command) != 0)
        decoded.push_back(Receive(replies[command]));
    };
  }

  std::map<std::string, std::string> replies;  // command -> what Skype answers inside its send
  std::vector<SkypeEvent> decoded;
};

}  // namespace testing
}  // namespace parlino
