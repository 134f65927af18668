// A day's Skype-side traffic through the real main window, natively, with the live heap taken at
// the quarters of the day. Run on request (not a test): it answers where the heap grows.
//
// The main window runs on the fake seams with the real secondary dialogs. The simulator core
// plays the Skype side of the seeded day plan and answers every command from inside the send, as
// Skype does; the fake clock moves in steps of 10 ms and the timers of every open window fire
// when due, as the message loop would fire them. Of the user's steps the calls are played (the
// partner made current as the picker's choice does, and the call button pressed, when the window
// offers to start a call) and the debug window's (it is fed for the whole run in debug mode, as in
// the soak run); conferences, searches and the own profile are left out.
//
// The fakes' own records (commands sent, texts spoken, message boxes, files appended) are
// dropped as the run goes, so that what stays is the program's. At each quarter the program
// prints the heap in use (mallinfo2), the sizes of the link's and the main window's tables and
// the rows and texts the open windows hold (what the controls would store under Windows).
//
//   day_heap [--fraction F] [--seconds S] [--seed N] [--debug-mode 0|1] [--window-seconds W]
//            [--stop-after-quarter Q]
//
// F: the share of a whole day's traffic (default 1); S: the length of the day in simulated
// seconds (default 1200, as the soak run's whole day); Q: end after quarter Q (1 to 4) without
// tearing anything down, so that heaptrack's "leaked" list is what was live at that point
// (compare Q 1 with Q 4 to see which sites grow); W: the user's searches and profile edits open
// the add contact or the own profile window and keep it open for W simulated seconds while the
// day goes on under it (default 0: those steps are left out).
#ifdef _WIN32
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>
#else
#include <malloc.h>
#endif
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/secondary_dialogs.h"
#include "skype-sim/core/day_traffic.h"
#include "skype-sim/core/scenario.h"
#include "skype-sim/core/simulator.h"
#include "skype/skype_link.h"

namespace {

using parlino::CMainDlg;
using parlino::Dialog;
using parlino::WindowHandle;
using parlino::skypesim::SimAction;
using parlino::skypesim::SimActions;
using parlino::skypesim::Simulator;
using parlino::skypesim::TrafficStep;
using parlino::testing::FakeDialogSurface;
using parlino::testing::FakePlatform;

constexpr WindowHandle kMainWindow = 0x4000;
constexpr WindowHandle kSkypeWindow = 0x7777;
constexpr std::int64_t kEpoch = 1700000000;
constexpr std::int64_t kStepMs = 10;
constexpr std::int64_t kTailMs = 15000;  // after the day: the last calls end
constexpr int kCallButton = 1053;
constexpr int kAddContactCommand = 32780;
constexpr int kProfileCommand = 32771;
constexpr char kCallStarts[] = "通話開始(&G)";

const char* const kTableNames[] = {"link friends",
                                   "link friendList",
                                   "link calls",
                                   "link incomingCalls",
                                   "link searchResults",
                                   "link searchDetails",
                                   "link profileRequests",
                                   "link profileUpdates",
                                   "link userPropertyRequests",
                                   "link chatMessagesAwaitingReply",
                                   "callTable",
                                   "groupTable",
                                   "incomingCaller",
                                   "incomingCallerName",
                                   "chatMessages"};

struct Options {
  double fraction = 1.0;
  int seconds = 1200;
  std::uint32_t seed = 1;
  bool debugMode = true;
  int stopAfterQuarter = 0;
  int windowSeconds = 0;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--fraction")
      options.fraction = std::atof(value);
    else if (name == "--seconds")
      options.seconds = std::atoi(value);
    else if (name == "--seed")
      options.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
    else if (name == "--debug-mode")
      options.debugMode = std::atoi(value) != 0;
    else if (name == "--window-seconds")
      options.windowSeconds = std::atoi(value);
    else if (name == "--stop-after-quarter")
      options.stopAfterQuarter = std::atoi(value);
    else
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
  }
  return options;
}

// The fake machine, where appended files (histories, the traffic log) go to disk, not to memory:
// only their sizes are kept.
struct Machine : parlino::testing::FakeSystemServices {
  bool AppendToFile(std::string_view path, std::string_view bytes) override {
    appended[std::string(path)] += bytes.size();
    return true;
  }
  std::map<std::string, std::size_t> appended;
};

struct Fakes {
  parlino::testing::FakeSkypeTransport transport;
  parlino::testing::FakeDialogHost dialogs;
  parlino::testing::FakeSpeechLibrary speech;
  Machine system;
  parlino::testing::FakeThreadServices threads;
  parlino::testing::FakeSpeechRoute speechRoute;
  parlino::Platform platform{transport, dialogs, speech, system, threads, &speechRoute};
};

// The main window's surface, counting what the window asks of its controls: under Windows each
// is a message to a control that may keep something (a rich edit its text, a menu its state).
class CountingSurface : public FakeDialogSurface {
 public:
  using FakeDialogSurface::FakeDialogSurface;
  void SetCaption(std::string_view text) override {
    ++calls["caption"];
    FakeDialogSurface::SetCaption(text);
  }
  void SetText(int id, std::string_view text) override {
    ++calls["text " + std::to_string(id)];
    FakeDialogSurface::SetText(id, text);
  }
  void Enable(int id, bool enabled) override {
    ++calls["enable"];
    FakeDialogSurface::Enable(id, enabled);
  }
  void SetBitmap(int id, int bitmap) override {
    ++calls["bitmap"];
    FakeDialogSurface::SetBitmap(id, bitmap);
  }
  void EnableMenuItem(int id, bool enabled) override {
    ++calls["menu item"];
    FakeDialogSurface::EnableMenuItem(id, enabled);
  }
  void CheckMenuItem(int id, bool checked) override {
    ++calls["menu item"];
    FakeDialogSurface::CheckMenuItem(id, checked);
  }
  void Repaint() override {
    ++calls["repaint"];
    FakeDialogSurface::Repaint();
  }
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    ++calls["message box"];
    return FakeDialogSurface::MessageBox(text, caption, flags);
  }
  std::map<std::string, long long> calls;  // since the last report
};

class Day {
 public:
  explicit Day(const Options& options)
      : options_(options),
        traffic_(parlino::skypesim::PlanDayTraffic(
            parlino::skypesim::ScaleDayMix(parlino::skypesim::DayMix{}, options.fraction),
            options.seconds * 1000LL, options.seed)) {
    parlino::skypesim::ScenarioLoad load =
        parlino::skypesim::LoadScenario(traffic_.world, "day.txt");
    for (const std::string& error : load.errors)
      std::fprintf(stderr, "world: %s\n", error.c_str());
    sim_ = std::make_unique<Simulator>(std::move(load.scenario), kEpoch);
    fake_.system.existingMutexes.insert("Mutex:Lumivox");
    if (options.debugMode)
      fake_.system.files["C:\\Parlino\\Parlino.ini"] = "[General]\r\ndebugMode=1\r\n";
    fake_.transport.onSend = [this](const auto& sent) {
      ++commandsSent_;
      if (!attached_)
        return;
      Perform(sim_->OnCommand(sent.bytes.substr(0, sent.bytes.find('\0')), now_));
    };
    fake_.dialogs.onModal = [this](Dialog& window, FakeDialogSurface&) {
      return KeepWindowOpen(window);
    };
    fake_.transport.onNotify = [this](const auto& notice) {
      std::intptr_t result = 0;
      dlg_.OnAppMessage(notice.message, notice.owner, fake_.transport.InFlightParam(), result);
    };
  }

  int Run() {
    SetClock();
    if (!dlg_.OnInit(surface_)) {
      std::fprintf(stderr, "the main window did not start\n");
      return 1;
    }
    Settle();
    std::printf("day: %d s simulated, share of a day %.3f, seed %u, steps %zu, debug mode %d\n",
                options_.seconds, options_.fraction, options_.seed, traffic_.steps.size(),
                options_.debugMode ? 1 : 0);
    Report("start");
    Advance(options_.seconds * 1000LL + kTailMs);
    Report("after the last calls ended");
    ReportCalls();
    std::printf(
        "control commands refused by the simulator: %d, user steps played: %d, skipped: %d, "
        "windows kept open: %d\n",
        controlsRefused_, userStepsPlayed_, userStepsSkipped_, windowsKeptOpen_);
    for (const auto& [path, bytes] : fake_.system.appended)
      std::printf("appended to %s: %zu bytes\n", path.c_str(), bytes);
    dlg_.OnDestroy();
    return 0;
  }

 private:
  // Moves the day on to untilMs: the steps due, Skype's scheduled notices, the timers.
  void Advance(std::int64_t untilMs) {
    const std::int64_t endMs = options_.seconds * 1000LL;
    for (; now_ <= untilMs; now_ += kStepMs) {
      SetClock();
      while (next_ < traffic_.steps.size() && traffic_.steps[next_].atMs <= now_)
        Play(traffic_.steps[next_++]);  // may move the day on itself (a window kept open)
      Perform(sim_->Tick(now_));
      FireTimers();
      Settle();
      if (quarter_ <= 4 && now_ >= endMs * quarter_ / 4) {
        Report("quarter " + std::to_string(quarter_));
        if (quarter_ == options_.stopAfterQuarter) {
          std::fflush(stdout);
          _exit(0);  // nothing torn down: what is live now is what heaptrack lists as leaked
        }
        ++quarter_;
      }
    }
  }

  // The user keeps the window open for a while, as the day goes on under it.
  int KeepWindowOpen(Dialog& window) {
    const parlino::SecondaryDialogs& d = dlg_.Dialogs();
    if (&window != d.addContact.get() && &window != d.profile.get())
      return parlino::mb::kIdCancel;  // the incoming calls dialog: the user leaves it to Skype
    ++windowsKeptOpen_;
    inWindow_ = true;
    Advance(std::min(now_ + options_.windowSeconds * 1000LL, options_.seconds * 1000LL + kTailMs));
    inWindow_ = false;
    return parlino::mb::kIdCancel;
  }

  void SetClock() {
    fake_.system.tickCount = static_cast<std::uint32_t>(1000 + now_);
    fake_.system.unixTime = kEpoch + now_ / 1000;
  }

  void Play(const TrafficStep& step) {
    if (step.userSide) {
      if (step.line.starts_with("debug-window")) {
        ++userStepsPlayed_;  // shown or hidden: the window is fed in debug mode either way
      } else if (options_.windowSeconds > 0 &&
                 (step.line.starts_with("search ") || step.line.starts_with("profile "))) {
        if (inWindow_) {
          ++userStepsSkipped_;  // a window is open already
        } else {
          dlg_.OnCommand(step.line.starts_with("search ") ? kAddContactCommand : kProfileCommand,
                         true);
          ++userStepsPlayed_;
        }
      } else if (step.line.starts_with("call ")) {
        // The partner chosen (as the picker's choice does) and the call started, when the
        // window offers to start one.
        if (surface_.Text(kCallButton) == kCallStarts && surface_.IsEnabled(kCallButton)) {
          dlg_.MakePartnerCurrent(step.line.substr(5));
          dlg_.OnCommand(kCallButton, false);
          ++userStepsPlayed_;
        } else {
          ++userStepsSkipped_;
        }
      }
      return;
    }
    SimActions actions;
    std::string error;
    if (!sim_->OnControl(step.line, now_, actions, error))
      ++controlsRefused_;
    Perform(std::move(actions));
  }

  // Carries out what the simulator asks for, at once (nested into the caller's send, as Skype).
  void Perform(SimActions actions) {
    for (const SimAction& action : actions) {
      switch (action.kind) {
        case SimAction::Kind::SendText:
          if (attached_)
            Receive(action.text);
          break;
        case SimAction::Kind::Flood:
          for (const std::string& text : action.texts)
            Receive(text);
          break;
        case SimAction::Kind::SignalAttach: {
          attached_ = action.status == 0;
          std::intptr_t result = 0;
          dlg_.OnAppMessage(fake_.transport.AttachMessage(), kSkypeWindow,
                            static_cast<std::intptr_t>(action.status), result);
          break;
        }
        case SimAction::Kind::Detach:
          attached_ = false;
          break;
        default:  // a pause, Skype's own window, the end: nothing to do without a clock of walls
          break;
      }
    }
  }

  void Receive(const std::string& text) {
    ++textsReceived_;
    dlg_.OnCopyData(kSkypeWindow, std::string_view(text.c_str(), text.size() + 1));
  }

  std::vector<Dialog*> SecondaryDialogs() const {
    const parlino::SecondaryDialogs& d = dlg_.Dialogs();
    return {d.debug.get(),         d.addContact.get(),
            d.contactList.get(),   d.profile.get(),
            d.partnerPicker.get(), d.history.get(),
            d.conference.get(),    d.callStatusList.get(),
            d.incomingCalls.get(), d.conferenceStatus.get(),
            d.chat.get(),          d.speechSettings.get(),
            d.speechHistory.get()};
  }

  // The windows open now, the main window first.
  std::vector<std::pair<Dialog*, FakeDialogSurface*>> OpenWindows() {
    std::vector<std::pair<Dialog*, FakeDialogSurface*>> open = {{&dlg_, &surface_}};
    for (Dialog* dialog : SecondaryDialogs()) {
      if (dialog != nullptr) {
        if (FakeDialogSurface* surface = fake_.dialogs.FakeSurfaceOf(*dialog))
          open.emplace_back(dialog, surface);
      }
    }
    return open;
  }

  // Each running timer fires every period from when it was first seen running.
  void FireTimers() {
    std::vector<std::pair<Dialog*, int>> due;
    std::map<std::pair<FakeDialogSurface*, int>, Timer> running;
    for (auto [dialog, surface] : OpenWindows()) {
      for (auto [id, period] : surface->timers) {
        const auto key = std::make_pair(surface, id);
        auto it = timers_.find(key);
        Timer timer = it != timers_.end() && it->second.period == period
                          ? it->second
                          : Timer{period, now_ + static_cast<std::int64_t>(period)};
        if (timer.dueMs <= now_) {
          due.emplace_back(dialog, id);
          timer.dueMs = now_ + std::max<std::int64_t>(kStepMs, period);
        }
        running[key] = timer;
      }
    }
    timers_ = std::move(running);
    for (auto [dialog, id] : due) {
      FakeDialogSurface* surface =
          dialog == &dlg_ ? &surface_ : fake_.dialogs.FakeSurfaceOf(*dialog);
      if (surface != nullptr && surface->timers.count(id) != 0)
        dialog->OnTimer(id);
    }
  }

  // What the message loop and the worker threads would do next; the fakes' records dropped.
  void Settle() {
    for (int round = 0; round < 8; ++round) {
      // Skype answers a discover broadcast (the first, and the rediscovery after a logout).
      int delivered = 0;
      if (!fake_.transport.discoverBroadcasts.empty()) {
        fake_.transport.discoverBroadcasts.clear();
        Perform(sim_->OnDiscover(now_));
        ++delivered;
      }
      delivered += surface_.DeliverPosted(dlg_);
      for (auto [dialog, surface] : OpenWindows()) {
        if (surface != &surface_)
          delivered += surface->DeliverPosted(*dialog);
      }
      fake_.threads.RunThreads();
      if (delivered == 0)
        break;
    }
    std::erase_if(fake_.threads.threads, [](const auto& thread) { return thread->finished; });
    // The call history's lines, which the program's own writer thread writes as they come.
    if (parlino::HistoryWriter* history = dlg_.CallHistoryWriter())
      history->WaitUntilWritten();
    fake_.transport.sent.clear();
    fake_.transport.notices.clear();
    fake_.speech.spoken.clear();
    fake_.dialogs.modalRuns.clear();
    for (auto [dialog, surface] : OpenWindows()) {
      surface->messageBoxes.clear();
      surface->shows.clear();
    }
  }

  void Report(const std::string& when) {
    Settle();
    std::printf("== %s (at %.1f s)\n", when.c_str(), static_cast<double>(now_) / 1000.0);
    PrintHeap();
    std::string tables;
    for (std::size_t i = 0; i < std::size(kTableNames); ++i)
      tables += std::string(kTableNames[i]) + " " + std::to_string(dlg_.TableSize(i)) + ", ";
    std::printf("tables: %s\n", tables.c_str());
    std::string calls;
    for (const auto& [what, count] : surface_.calls)
      calls += what + " " + std::to_string(count) + ", ";
    std::printf("since the last report: texts received %lld, commands sent %lld; main window: %s\n",
                std::exchange(textsReceived_, 0), std::exchange(commandsSent_, 0), calls.c_str());
    surface_.calls.clear();
    for (auto [dialog, surface] : OpenWindows()) {
      std::size_t rows = 0, rowBytes = 0, textBytes = 0;
      std::string lists;
      for (const auto& [id, list] : surface->listBoxes) {
        rows += list.rows.size();
        for (const auto& row : list.rows)
          for (const auto& cell : row)
            rowBytes += cell.size();
        lists += " box" + std::to_string(id) + ":" + std::to_string(list.rows.size());
      }
      for (const auto& [id, list] : surface->lists) {
        rows += list.rows.size();
        for (const auto& row : list.rows)
          for (const auto& cell : row)
            rowBytes += cell.size();
        lists += " view" + std::to_string(id) + ":" + std::to_string(list.rows.size());
      }
      for (const auto& [id, control] : surface->controls)
        textBytes += control.text.size();
      std::printf("window %d (%s): rows %zu (%zu bytes)%s, control texts %zu bytes, timers %zu\n",
                  dialog->TemplateId(), surface->caption.c_str(), rows, rowBytes, lists.c_str(),
                  textBytes, surface->timers.size());
    }
    std::fflush(stdout);
  }

#ifdef _WIN32
  // Under Wine: the busy blocks of every heap of the process, and what the heaps hold from the
  // system (committed), which is what the process's resident memory follows.
  static void PrintHeap() {
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    std::size_t busy = 0, committed = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
      HeapLock(heaps[i]);
      PROCESS_HEAP_ENTRY entry{};
      while (HeapWalk(heaps[i], &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
          busy += entry.cbData;
        else if (entry.wFlags & PROCESS_HEAP_REGION)
          committed += entry.Region.dwCommittedSize;
      }
      HeapUnlock(heaps[i]);
    }
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("heap in use %zu bytes (%.2f MB), heaps' regions committed %zu, working set %zu\n",
                busy, static_cast<double>(busy) / 1e6, committed,
                static_cast<std::size_t>(memory.WorkingSetSize));
  }
#else
  static void PrintHeap() {
    malloc_trim(0);
    const struct mallinfo2 heap = mallinfo2();
    std::printf("heap in use %zu bytes (%.2f MB), arena %zu, mmapped %zu\n", heap.uordblks,
                static_cast<double>(heap.uordblks) / 1e6, heap.arena, heap.hblkhd);
  }
#endif

  // What the main window still keeps of calls once they are over: each entry, and what the link
  // knows of its call.
  void ReportCalls() {
    const parlino::SkypeLink& link = *dlg_.Link();
    auto callText = [&](const std::string& callId) {
      const auto call = link.calls.find(callId);
      return call == link.calls.end() ? std::string("not in the link")
                                      : "status " + std::to_string(call->second.status) +
                                            (call->second.endedOrder != 0 ? " over" : " not over");
    };
    for (const auto& [key, entry] : dlg_.Book().Calls())
      std::printf("callTable %s: state %d, call %s (%s), group %s\n", key.c_str(), entry.state,
                  entry.callId.c_str(), callText(entry.callId).c_str(), entry.groupKey.c_str());
    auto skypeText = [&](const std::string& callId) {
      const auto& calls = sim_->world().calls;
      const auto call = calls.find(std::atoi(callId.c_str()));
      return call == calls.end() ? std::string("unknown to Skype")
                                 : "Skype: " + call->second.status;
    };
    for (const auto& [callId, caller] : dlg_.Book().Callers())
      std::printf("incomingCaller %s: %s (%s; %s)\n", callId.c_str(), caller.handle.c_str(),
                  callText(callId).c_str(), skypeText(callId).c_str());
  }

  struct Timer {
    unsigned period = 0;
    std::int64_t dueMs = 0;
  };

  Options options_;
  parlino::skypesim::DayTraffic traffic_;
  std::unique_ptr<Simulator> sim_;
  Fakes fake_;
  CountingSurface surface_{kMainWindow};
  long long textsReceived_ = 0;  // each also a row of the debug window in debug mode
  long long commandsSent_ = 0;   // each also a row of the debug window in debug mode
  CMainDlg dlg_{fake_.platform};
  std::int64_t now_ = 0;
  bool attached_ = false;
  int controlsRefused_ = 0;
  int userStepsPlayed_ = 0;
  int userStepsSkipped_ = 0;
  int windowsKeptOpen_ = 0;
  bool inWindow_ = false;
  std::size_t next_ = 0;  // the next step of the plan
  int quarter_ = 1;       // the next quarter to report  // a call while the window showed another
  std::map<std::pair<FakeDialogSurface*, int>, Timer> timers_;
};

}  // namespace

int main(int argc, char** argv) {
  Day day(ParseOptions(argc, argv));
  return day.Run();
}
