// Feeds arbitrary bytes as the payload of Skype's WM_COPYDATA through SkypeLink::Decode and the
// whole reply rule chain. The link lives across inputs, so the caches and pending requests that
// earlier inputs left behind shape how later ones are read. Before some inputs the program
// asks Skype something about the call or user the input names, so that the replies that need
// a pending request or a purpose code are reached too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/fake_system_services.h"
#include "skype/skype_link.h"

namespace {

using parlino::SkypeLink;
using parlino::WindowHandle;

class NullTransport : public parlino::SkypeTransport {
 public:
  unsigned AttachMessage() const override { return 0xC000; }
  void BroadcastDiscover(WindowHandle) override {}
  std::optional<long> SendCopyData(WindowHandle target, WindowHandle,
                                   std::string_view) override {
    if (target == 0)
      return std::nullopt;
    return 1;
  }
  void NotifyOwner(WindowHandle, unsigned, std::string_view) override {}
  std::optional<std::string_view> PayloadInFlight(std::intptr_t) const override {
    return std::nullopt;
  }
};

// Keeps no files, so that a long run does not grow the traffic log in memory.
class NullSystem : public parlino::testing::FakeSystemServices {
 public:
  bool AppendToFile(std::string_view, std::string_view) override { return true; }
};

constexpr WindowHandle kOwner = 0x10;
constexpr WindowHandle kSkype = 0x20;
// A fresh link after this many inputs keeps the heap small: libFuzzer scans it for leaks after
// every input that kept memory, which the carried state does by design.
constexpr unsigned kInputsPerLink = 1000;

struct Harness {
  NullTransport transport;
  NullSystem system;
  std::unique_ptr<SkypeLink> link;
  unsigned inputs = 0;

  void Reset() {
    link = std::make_unique<SkypeLink>(transport, system, nullptr, kOwner, 1);
    link->OnAttachStatus(0, kSkype);
  }
};

// The word after the first blank: a call id, a user handle or a message id.
std::string SecondWord(std::string_view text) {
  const std::size_t start = text.find(' ');
  if (start == std::string_view::npos)
    return {};
  const std::size_t end = text.find(' ', start + 1);
  return std::string(text.substr(start + 1, end == std::string_view::npos ? 16 : end - start - 1));
}

void AskAbout(SkypeLink& link, unsigned turn, const std::string& id) {
  static const int kPurposes[] = {1201, 1202, 1203, 1301, 1302, 1303, 1401, 1402, 1501, 1502,
                                  1503, 1601, 1602, 1603, 1604, 1605, 1701, 1801, 0};
  const int purpose = kPurposes[(turn / 16) % std::size(kPurposes)];
  const std::vector<std::string> invitees{id, "bob", "carol"};
  switch (turn % 16) {
    case 0:
      link.PlaceCall(id);
      break;
    case 1:
      link.PlaceConferenceCall(invitees);
      break;
    case 2:
      link.RequestPartnerHandle(id, purpose);
      break;
    case 3:
      link.RequestCallType(id, purpose);
      break;
    case 4:
      link.RequestParticipant(id, 0, purpose);
      break;
    case 5:
      link.RequestConferenceId(id, purpose);
      break;
    case 6:
      link.HoldCall(id);
      break;
    case 7:
      link.SearchFriends();
      break;
    case 8:
      link.SearchUsers(id);
      break;
    case 9:
      link.RequestSearchFullName(id);
      break;
    case 10:
      link.RequestUserProperty(id, "FULLNAME");
      break;
    case 11:
      link.RequestOwnProfile("FULLNAME");
      break;
    case 12:
      link.SetOwnProfile("MOOD_TEXT", id);
      break;
    case 13:
      link.SearchActiveCalls(turn & 32 ? 1001 : 0);
      break;
    case 14:
      link.friends[id].fullName = id;
      break;  // a contact, as a friend list makes one
    default:
      break;  // most inputs arrive with nothing asked
  }
}

bool IsKnownCode(int code) {
  if (code == 0)
    return true;
  for (int known : parlino::skype_event::kAllCodes) {
    if (code == known)
      return true;
  }
  return false;
}

}  // namespace

// The link keeps memory from one input to the next, so libFuzzer checks for leaks after most
// inputs; a smaller quarantine makes each of those scans cheaper (about twice the inputs per
// second), and freed memory is still poisoned long enough to catch a use after free here.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  if (!harness.link || harness.inputs % kInputsPerLink == 0)
    harness.Reset();
  SkypeLink& link = *harness.link;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const unsigned turn = harness.inputs++;
  if (turn % 3 == 0)
    AskAbout(link, turn / 3, SecondWord(bytes.substr(0, 256)));

  const parlino::SkypeEvent event = link.Decode(bytes);

  // What the rest of the program relies on.
  if (!IsKnownCode(event.code) || !event.extra.empty())
    std::abort();
  if (link.conferenceLegCount < 0 || link.conferenceLegCount > 10)
    std::abort();
  if (link.conferenceLegsSeen < 0 || link.conferenceLegsSeen > 10)
    std::abort();
  if (!event.index.empty()) {  // a participant number within the slots
    if (event.index.size() > 10 ||
        event.index.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(event.index) >= 10) {
      std::abort();
    }
  }
  if (link.skypeWindow == 0)
    link.OnAttachStatus(0, kSkype);  // PONG and logout detach
  (void)SkypeLink::ToDisplayText(bytes);
  return 0;
}
