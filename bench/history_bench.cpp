// The call history with a hand-edited file of 1,000,000 lines: opening the history window (read,
// sort, fill) and the next append, which cuts the file to its 100 lines.
#include <benchmark/benchmark.h>

#include <string>

#include "app/app_settings.h"
#include "calls/call_history_log.h"
#include "calls/history_dlg.h"
#include "calls/history_writer.h"
#include "fakes/fake_platform.h"
#include "skype/skype_link.h"

namespace {

using parlino::testing::FakePlatform;

constexpr const char* kPath = "C:\\Parlino\\HistoryIn.log";

std::string MillionLines() {
  std::string bytes;
  // The longest line takes 32 bytes: 24 up to and including "user", six digits and the line end.
  // At 40 bytes a line the whole text fits, so the string never reallocates while it grows.
  bytes.reserve(40 * 1000000);
  for (int i = 0; i < 1000000; ++i)
    bytes += "2009/01/31 08:05:09,user" + std::to_string(i) + "\r\n";
  return bytes;
}

void BM_OpenHistoryOfAMillionLines(benchmark::State& state) {
  FakePlatform fake;
  fake.system.files[kPath] = MillionLines();
  parlino::SkypeLink link(
      fake.transport, fake.system, [](std::string_view, std::string_view, unsigned) {}, 0x4000, 0);
  parlino::AppSettings settings;
  parlino::HistoryWriter writer(fake.system, parlino::HistoryWriter::Running::kWhenWaited);
  parlino::CHistoryDlg history(fake.platform, link, settings, writer);
  // 0 selects the incoming calls, whose file is the one stored under kPath above.
  history.SetDirection(0);
  for (auto _ : state) {
    fake.dialogs.RunModal(history, 0x4000);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OpenHistoryOfAMillionLines)->Unit(benchmark::kMillisecond);

void BM_AppendToAMillionLineFile(benchmark::State& state) {
  FakePlatform fake;
  const std::string bytes = MillionLines();
  for (auto _ : state) {
    state.PauseTiming();
    // The append cuts the file down, so the full text is put back before each pass; otherwise only
    // the first pass would meet a million lines. Copying these 32 MB or so falls in the paused
    // stretch and is not timed.
    fake.system.files[kPath] = bytes;
    state.ResumeTiming();
    parlino::AppendHistoryLine(fake.system, true, "newest", fake.system.now);
  }
}
BENCHMARK(BM_AppendToAMillionLineFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
