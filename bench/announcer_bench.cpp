// The announcer's part in a call announcement while a presence flood waits, on fake seams.
//   BM_CallAnnouncementWhilePresenceWaits/<waiting>: a call announcement handed over while
//     <waiting> presence announcements wait for their summary (the speech library's stop and
//     speak included); time per announcement. Should not grow with <waiting>.
//   BM_PresenceFlood/<contacts>: <contacts> contacts' presence changes handed over one after
//     another, as a login or a network hiccup brings them; time per whole flood. Should grow in
//     proportion to <contacts>.
//   BM_PresenceSummary/<contacts>: the pump that says the summary of <contacts> waiting changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_speech_library.h"
#include "fakes/fake_system_services.h"
#include "speech/announcer.h"

namespace {

using parlino::Announcement;
using parlino::AnnouncementKind;
using parlino::Announcer;
using parlino::SpeechChoices;
using parlino::testing::FakeSpeechLibrary;
using parlino::testing::FakeSystemServices;

std::vector<Announcement> PresenceFlood(int contacts) {
  std::vector<Announcement> flood;
  for (int i = 0; i < contacts; ++i) {
    const std::string name = "contact" + std::to_string(i);
    flood.push_back({AnnouncementKind::PresenceOnline,
                     "利用者 " + std::to_string(i) + "さんがオンラインになりました", name});
  }
  return flood;
}

struct Speech {
  FakeSpeechLibrary library;
  FakeSystemServices system;
  std::unique_ptr<Announcer> announcer;

  explicit Speech(const std::vector<Announcement>& waiting) {
    announcer = std::make_unique<Announcer>(library, system);
    SpeechChoices choices = SpeechChoices::Defaults();
    choices.spoken.fill(true);
    announcer->SetChoices(choices);
    for (const Announcement& a : waiting)
      announcer->Announce(a);
  }
};

void BM_CallAnnouncementWhilePresenceWaits(benchmark::State& state) {
  const std::vector<Announcement> flood = PresenceFlood(static_cast<int>(state.range(0)));
  const Announcement call{AnnouncementKind::CallState, "相手が保留状態にしました", ""};
  for (auto _ : state) {
    state.PauseTiming();
    auto speech = std::make_unique<Speech>(flood);
    speech->announcer->Announce({AnnouncementKind::KeyReadout, "lower speech playing", ""});
    state.ResumeTiming();
    speech->announcer->Announce(call);
    state.PauseTiming();
    if (speech->library.spoken.back() != call.text ||
        speech->announcer->WaitingCount() != flood.size())
      state.SkipWithError("the call was not said at once, or what waited was lost");
    speech.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CallAnnouncementWhilePresenceWaits)->Arg(0)->Arg(1000)->Arg(10000);

void BM_PresenceFlood(benchmark::State& state) {
  const std::vector<Announcement> flood = PresenceFlood(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto speech = std::make_unique<Speech>(std::vector<Announcement>{});
    state.ResumeTiming();
    for (const Announcement& a : flood)
      speech->announcer->Announce(a);
    state.PauseTiming();
    if (speech->announcer->WaitingCount() != flood.size())
      state.SkipWithError("the flood did not wait");
    speech.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PresenceFlood)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PresenceSummary(benchmark::State& state) {
  const std::vector<Announcement> flood = PresenceFlood(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto speech = std::make_unique<Speech>(flood);
    speech->system.tickCount += Announcer::kPresenceQuietMs;
    state.ResumeTiming();
    speech->announcer->Pump();
    state.PauseTiming();
    if (speech->announcer->HasPending())
      state.SkipWithError("the summary was not said");
    speech.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PresenceSummary)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
