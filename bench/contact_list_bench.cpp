// The shared contact list with 10,000 contacts, on fake seams.
//   BM_SortNames/<n>: one SortNames of n shuffled Skype names (ascending), the shuffle excluded.
//     Goal: under 20 ms for 10,000.
//   BM_PickerFill/<n>: one refill of the open partner picker (n rows, full names shown, hide
//     offline on); the counter allocs/fill counts heap allocations. The same fill against the
//     real list view under Wine is measured by bench/win32/picker_fill_wine.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "allocation_count.h"
#include "app/app_settings.h"
#include "calls/call_dlg.h"
#include "contacts/contact_names.h"
#include "fakes/fake_platform.h"
#include "shuffled_names.h"
#include "skype/skype_link.h"

namespace {

using parlino::AppSettings;
using parlino::CCallDlg;
using parlino::SkypeLink;
using parlino::testing::FakePlatform;

void BM_SortNames(benchmark::State& state) {
  const std::vector<std::string> shuffled =
      parlino::bench::ShuffledNames(static_cast<int>(state.range(0)));
  std::vector<std::string> names;
  for (auto _ : state) {
    state.PauseTiming();
    names = shuffled;
    state.ResumeTiming();
    parlino::SortNames(names, 1);
    benchmark::DoNotOptimize(names.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortNames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PickerFill(benchmark::State& state) {
  FakePlatform fake;
  SkypeLink link(
      fake.transport, fake.system, [](auto, auto, auto) {}, 0x4000, 0);
  AppSettings settings;
  settings.ViewMode = 1;
  settings.NoOffline = 1;
  parlino::bench::AddShuffledContacts(link, static_cast<int>(state.range(0)));
  link.friendStatusesKnown = 1;
  CCallDlg picker(fake.platform, settings, link);
  fake.dialogs.CreateModeless(picker, 0x4000, true);
  const long long before = parlino::bench::AllocationCount();
  for (auto _ : state)
    picker.Refill();
  state.counters["allocs/fill"] =
      benchmark::Counter(static_cast<double>(parlino::bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PickerFill)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
