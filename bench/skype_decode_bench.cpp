// Speed of SkypeLink::Decode on the traffic of a large contact list.
//   BM_DecodeMix: presence notices of 10,000 contacts mixed with call status notices and chat
//                 message properties; items per second = texts decoded per second.
//   BM_PresencePoll: the 10,000 ONLINESTATUS replies of one poll with 10,000 contacts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fakes/fake_skype_transport.h"
#include "fakes/fake_system_services.h"
#include "skype/skype_link.h"

namespace {

using parlino::SkypeLink;

constexpr int kContacts = 10000;
const char* const kPresence[] = {"ONLINE", "AWAY", "NA", "DND", "OFFLINE", "SKYPEME"};

// A link attached to Skype with 10,000 contacts whose full names are known.
struct ContactWorld {
  parlino::testing::FakeSkypeTransport transport;
  parlino::testing::FakeSystemServices system;
  // Declared after transport and system because it is built from them: members are constructed in
  // this order and destroyed in reverse.
  SkypeLink link{transport, system, nullptr, 0x10, 0};

  ContactWorld() {
    link.OnAttachStatus(0, 0x20);
    for (int i = 0; i < kContacts; ++i) {
      const std::string handle = Handle(i);
      link.friendList.push_back(handle);
      link.friends[handle].fullName = "Contact " + std::to_string(i);
      // UNKNOWN is not among the values in kPresence, so the first presence notice for a contact
      // brings a new value.
      link.friends[handle].onlineStatus = "UNKNOWN";
    }
  }

  // 7919 shares no factor with 100000, so handles are distinct for i from 0 to 99999 without
  // ascending with i: 12 gives contact.95028, 13 gives contact.2947. The largest product here,
  // 9999 * 7919, fits an int.
  static std::string Handle(int i) { return "contact." + std::to_string(i * 7919 % 100000); }
};

// A text as Skype sends it: its bytes and the terminating zero.
std::string Wire(std::string text) {
  text += '\0';
  return text;
}

// The round shifts the presence by one place: contact 0 is ONLINE in round 0 and AWAY in round 1,
// contact 5 goes from SKYPEME to ONLINE. Neighbouring rounds therefore never repeat a contact's
// presence.
std::vector<std::string> PresenceTexts(int round) {
  std::vector<std::string> texts;
  for (int i = 0; i < kContacts; ++i) {
    texts.push_back(Wire("USER " + ContactWorld::Handle(i) + " ONLINESTATUS " +
                         kPresence[(i + round) % std::size(kPresence)]));
  }
  return texts;
}

enum Kinds { kPresenceTexts = 1, kCallTexts = 2, kChatTexts = 4, kAllTexts = 7 };

// The bits of kinds choose which groups are added; with kAllTexts that is 20,000 presence, 4,000
// call and 5,000 chat texts, 29,000 in all.
std::vector<std::string> MixedTexts(int kinds) {
  std::vector<std::string> texts;
  if (kinds & kPresenceTexts) {
    for (int round = 0; round < 2; ++round) {
      const std::vector<std::string> presence = PresenceTexts(round);
      texts.insert(texts.end(), presence.begin(), presence.end());
    }
  }
  const char* const kCallSteps[] = {
      "STATUS ROUTING", "STATUS RINGING",    "STATUS INPROGRESS",       "DURATION 12",
      "STATUS ONHOLD",  "STATUS INPROGRESS", "VIDEO_STATUS VIDEO_NONE", "STATUS FINISHED"};
  for (int call = 0; call < 500 && (kinds & kCallTexts); ++call) {
    for (const char* step : kCallSteps) {
      texts.push_back(Wire("CALL " + std::to_string(1000 + call) + " " + step));
    }
  }
  for (int message = 0; message < 1000 && (kinds & kChatTexts); ++message) {
    const std::string id = "MESSAGE " + std::to_string(50000 + message);
    texts.push_back(Wire(id + " STATUS RECEIVED"));
    texts.push_back(
        Wire(id + " CHATNAME #yamada.taro/$" + ContactWorld::Handle(message) + ";8c2f"));
    texts.push_back(Wire(id + " FROM_HANDLE " + ContactWorld::Handle(message)));
    texts.push_back(Wire(id + " TIMESTAMP 1734230012"));
    texts.push_back(Wire(id + " BODY 明日の会議は10時からです。資料を事前に共有します。"));
  }
  // The fixed seed gives the same order on every run of a build. Shuffling also mixes the steps of
  // a call, so its FINISHED can arrive before its ROUTING.
  std::mt19937 shuffle(42);
  std::shuffle(texts.begin(), texts.end(), shuffle);
  return texts;
}

void BM_DecodeMix(benchmark::State& state) {
  ContactWorld world;
  const std::vector<std::string> texts = MixedTexts(static_cast<int>(state.range(0)));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.link.Decode(texts[next]));
    // One text is decoded per iteration, starting over after the last, while the link keeps its
    // state between passes. The list must hold at least one text.
    if (++next == texts.size())
      next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
// The whole mix, then each kind of text alone.
BENCHMARK(BM_DecodeMix)
    ->ArgName("kinds")
    ->Arg(kAllTexts)
    ->Arg(kPresenceTexts)
    ->Arg(kCallTexts)
    ->Arg(kChatTexts);

void BM_PresencePoll(benchmark::State& state) {
  ContactWorld world;
  // Both polls are built before the timed loop. Alternating them makes every reply differ from the
  // contact's previous one; repeating a single poll would bring no change after the first pass.
  const std::vector<std::string> poll[2] = {PresenceTexts(0), PresenceTexts(1)};
  int round = 0;
  for (auto _ : state) {
    for (const std::string& text : poll[round]) {
      benchmark::DoNotOptimize(world.link.Decode(text));
    }
    round ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kContacts);
  state.SetLabel("one poll of 10,000 contacts per iteration");
}
BENCHMARK(BM_PresencePoll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
