// The main window's handling of Skype's traffic and of its timers, on fake seams.
//   BM_PresencePollThroughMainWindow: one presence poll of 10,000 contacts (10,000 ONLINESTATUS
//     replies decoded and dispatched, the partner field kept current, the open contact views
//     refilled once by their timer); time per whole poll. Goal: under 50 ms.
//   BM_PresencePollWithSendsAndLog/<kept>: the same poll as the program runs it (timer 11): the
//     10,000 "GET USER x ONLINESTATUS" sends, each answered by the peer from inside the send,
//     and each line of the traffic log written to a real file; kept 1 keeps the file open for
//     the run (as the link does), 0 opens and closes it for every line.
//   BM_IdleTick/<id>: one tick of a timer with nothing to do (1 call time without a call,
//     2 rediscovery once attached, 7 Skype window absent, 10 online poll not yet enabled,
//     11 online refresh not yet enabled, 12 contact views with nothing marked), and for
//     comparison 4, the active-call poll, which sends a command every tick; the counter
//     allocs/tick counts heap allocations per tick.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "fakes/fake_dialog_host.h"
#include "fakes/fake_skype_transport.h"
#include "fakes/fake_speech_library.h"
#include "fakes/fake_system_services.h"
#include "fakes/fake_thread_services.h"
#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace {

using parlino::CMainDlg;
using parlino::SkypeLink;
using parlino::WindowHandle;
using parlino::testing::FakeDialogHost;
using parlino::testing::FakeDialogSurface;
using parlino::testing::FakeSkypeTransport;
using parlino::testing::FakeSpeechLibrary;
using parlino::testing::FakeSystemServices;
using parlino::testing::FakeThreadServices;

constexpr int kContacts = 10000;
constexpr WindowHandle kSkypeWindow = 0x7777;
const char* const kPresence[] = {"ONLINE", "AWAY", "NA", "DND", "OFFLINE", "SKYPEME"};

// The fake machine, without the allocation its window search by class name makes (so that a
// tick's count shows the main window's own allocations).
struct Machine : FakeSystemServices {
  WindowHandle FindTopLevelWindowByClass(std::string_view) override { return 0; }
};

// A file of the real file system, opened once or for every line.
class RealAppendFile : public parlino::AppendOnlyFile {
 public:
  RealAppendFile(std::string path, bool kept) : path_(std::move(path)) {
    if (kept)
      file_.reset(std::fopen(path_.c_str(), "ab"));
  }
  bool Append(std::string_view bytes) override {
    if (file_)
      return Write(file_.get(), bytes) && std::fflush(file_.get()) == 0;
    std::unique_ptr<std::FILE, Closer> once(std::fopen(path_.c_str(), "ab"));
    return once && Write(once.get(), bytes);
  }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  static bool Write(std::FILE* f, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
};

struct DiskMachine : Machine {
  bool keptOpen = true;
  std::string directory;
  std::unique_ptr<parlino::AppendOnlyFile> OpenForAppend(std::string_view path) override {
    return std::make_unique<RealAppendFile>(directory + std::string(path), keptOpen);
  }
};

struct Fakes {
  FakeSkypeTransport transport;
  FakeDialogHost dialogs;
  FakeSpeechLibrary speech;
  DiskMachine system;
  FakeThreadServices threads;
  parlino::Platform platform{transport, dialogs, speech, system, threads};
};

// The main window, started and attached, with 10,000 contacts whose names are known and the
// contact list window open.
struct AttachedWindow {
  Fakes fake;
  FakeDialogSurface surface{0x4000};
  CMainDlg dlg{fake.platform};

  AttachedWindow() {
    fake.system.existingMutexes.insert("Mutex:Lumivox");
    dlg.OnInit(surface);
    std::intptr_t result = 0;
    dlg.OnAppMessage(fake.transport.AttachMessage(), kSkypeWindow, 0, result);
    Receive("CURRENTUSERHANDLE taro");
    Receive("USERSTATUS ONLINE");
    SkypeLink& link = *dlg.Link();
    for (int i = 0; i < kContacts; ++i) {
      const std::string handle = Handle(i);
      link.friendList.push_back(handle);
      link.friends[handle].fullName = "Contact " + std::to_string(i);
      link.friends[handle].onlineStatus = "UNKNOWN";
    }
    link.friendPollEnabled = 1;
    // The partner shown is one of the contacts; the contact list window is open.
    dlg.currentPartner = Handle(kContacts / 2);
    dlg.BookForTests().Open(dlg.currentPartner).participants[0] = dlg.currentPartner;
    fake.dialogs.CreateModeless(*dlg.Dialogs().contactList, 0x4000, true);
    fake.transport.sent.clear();
  }

  void Receive(const std::string& text) {
    dlg.OnCopyData(kSkypeWindow, std::string_view(text.c_str(), text.size() + 1));
  }

  static std::string Handle(int i) { return "contact." + std::to_string(i * 7919 % 100000); }
};

void BM_PresencePollThroughMainWindow(benchmark::State& state) {
  AttachedWindow window;
  std::vector<std::vector<std::string>> polls(2);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kContacts; ++i) {
      std::string text = "USER " + AttachedWindow::Handle(i) + " ONLINESTATUS " +
                         kPresence[(i + round) % std::size(kPresence)];
      text += '\0';
      polls[round].push_back(std::move(text));
    }
  }
  int round = 0;
  for (auto _ : state) {
    for (const std::string& text : polls[round])
      window.dlg.OnCopyData(kSkypeWindow, text);
    window.dlg.OnTimer(12);  // the contact views, refilled once
    round = 1 - round;
  }
  state.SetItemsProcessed(state.iterations() * kContacts);
  benchmark::DoNotOptimize(window.surface.Text(1136));
}
BENCHMARK(BM_PresencePollThroughMainWindow)->Unit(benchmark::kMillisecond);

void BM_PresencePollWithSendsAndLog(benchmark::State& state) {
  char folder[] = "/tmp/parlino-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  AttachedWindow window;
  window.fake.system.keptOpen = state.range(0) != 0;
  window.fake.system.directory = std::string(folder) + "/";
  int round = 0;
  // The peer answers every presence request from inside the send, as Skype does.
  window.fake.transport.onSend = [&](const FakeSkypeTransport::Sent& sent) {
    const std::string_view command(sent.bytes.c_str());
    constexpr std::string_view kGet = "GET USER ";
    if (!command.starts_with(kGet))
      return;
    std::string reply = "USER " + std::string(command.substr(kGet.size()));
    reply.replace(reply.size() - 12, 12, std::string("ONLINESTATUS ") + kPresence[round % 6]);
    window.Receive(reply);
  };
  for (auto _ : state) {
    window.dlg.OnTimer(11);  // the two-minute refresh asks every contact
    window.dlg.OnTimer(12);
    window.fake.transport.sent.clear();
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * kContacts);
  std::remove((window.fake.system.directory + "debug.log").c_str());
  std::remove(folder);
}
BENCHMARK(BM_PresencePollWithSendsAndLog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IdleTick(benchmark::State& state) {
  AttachedWindow window;
  window.dlg.Link()->friendPollEnabled = 0;
  window.dlg.Link()->friendList.clear();
  const int timer = static_cast<int>(state.range(0));
  window.dlg.OnTimer(timer);  // anything done once (a first text) is not counted
  window.fake.transport.sent.clear();
  const long long before = parlino::bench::AllocationCount();
  for (auto _ : state) {
    window.dlg.OnTimer(timer);
    if (timer == 4)
      window.fake.transport.sent.clear();  // the fake's record of what went out
  }
  state.counters["allocs/tick"] =
      benchmark::Counter(static_cast<double>(parlino::bench::AllocationCount() - before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleTick)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->Arg(10)->Arg(11)->Arg(12);

}  // namespace

BENCHMARK_MAIN();
