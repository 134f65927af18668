// The conference status window with ten members whose legs change every 50 ms, on fake seams.
//   BM_ConferenceRefresh: one leg changes state (in progress, on hold, ringing in turn), then
//     the main window's refresh of the open window: ten rows, the count and the modes. At
//     20 changes a second the window's share is this time times 20; goal: under 5 ms each.
//     The counter allocs/refresh counts heap allocations.
#include <benchmark/benchmark.h>

#include <string>

#include "allocation_count.h"
#include "app/app_settings.h"
#include "calltable/call_table.h"
#include "conference/conference_status_dlg.h"
#include "fakes/fake_platform.h"
#include "skype/skype_link.h"

namespace {

using parlino::AppSettings;
using parlino::CallTable;
using parlino::CConferenceStatusDlg;
using parlino::ConferenceStatusInputs;
using parlino::GroupTable;
using parlino::SkypeLink;
using parlino::testing::FakePlatform;

void BM_ConferenceRefresh(benchmark::State& state) {
  FakePlatform fake;
  SkypeLink link(
      fake.transport, fake.system, [](auto, auto, auto) {}, 0x4000, 0);
  AppSettings settings;
  settings.ViewMode = 1;
  CallTable callTable;
  GroupTable groupTable;
  // Ten members and a few hundred idle entries of earlier calls, as after a long day.
  for (int i = 0; i < 300; ++i)
    callTable["old.contact" + std::to_string(i)].participants[0] = "old";
  parlino::CallGroup& group = groupTable["12"];
  group.memberCount = 10;
  group.holdTogether = 1;
  group.active = 1;
  for (int slot = 0; slot < 10; ++slot) {
    const std::string name = "member" + std::to_string(slot);
    parlino::CallEntry& entry = callTable[name];
    entry.callId = std::to_string(200 + slot);
    entry.groupKey = "12";
    entry.isConference = 1;
    entry.state = parlino::call_state::kInProgress;
    entry.displayName = "会議 参加者 " + std::to_string(slot);
    group.members[static_cast<std::size_t>(slot)] = name;
    group.memberCallIds[static_cast<std::size_t>(slot)] = entry.callId;
  }
  parlino::Announcer announcer(fake.speech, fake.system);
  CConferenceStatusDlg window(fake.platform, link, settings, callTable, groupTable, announcer);
  ConferenceStatusInputs inputs;
  inputs.partnerKey = "member0";
  inputs.confGroupKey = "12";
  inputs.togetherFlag = 1;
  inputs.memberCount = 10;
  window.SetInputs(inputs);
  fake.dialogs.CreateModeless(window, 0x4000, true);

  const int states[] = {parlino::call_state::kInProgress, parlino::call_state::kHeldByUs,
                        parlino::call_state::kRinging};
  long long change = 0;
  const long long before = parlino::bench::AllocationCount();
  for (auto _ : state) {
    callTable["member" + std::to_string(change % 10)].state = states[change % 3];
    ++change;
    window.RefreshConferenceStatus();
  }
  state.counters["allocs/refresh"] =
      benchmark::Counter(static_cast<double>(parlino::bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ConferenceRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
