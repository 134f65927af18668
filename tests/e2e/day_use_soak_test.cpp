// A day of use compressed into minutes (label soak; run by tests/soak/run-soak, which judges
// the figures afterwards). The simulator's world and traffic come from the seeded day plan: the
// Skype side goes to the simulator's control channel on time from a thread of its own, and the
// user's side (calls, conferences, searches, the own profile, the debug window, a slow speech
// library) is done through Parlino's windows as a user would, each step as soon as it is due or
// as soon as the user is done with the one before. soak-sampler.exe watches Parlino from outside
// meanwhile and writes soak.csv into the test's folder; this file writes soak-driver.txt there,
// what was done and what could not be.
//
// Environment: PARLINO_SOAK_SECONDS (default 120), PARLINO_SOAK_SEED (default 1),
// PARLINO_SOAK_FRACTION (the share of a whole day's traffic, default the run's length over 20
// minutes, at most 1); for finding which traffic a figure follows, PARLINO_SOAK_ONLY (the first
// words of the steps to play, separated by commas, e.g. "presence,chat-message"; default all)
// and PARLINO_SOAK_DEBUG_MODE (0 runs Parlino without its debug window; default 1); to replay
// the start of a long run's plan, PARLINO_SOAK_STOP_AFTER (seconds: the run ends there).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"
#include "skype-sim/core/day_traffic.h"

namespace parlino::e2e {
namespace {

using skypesim::TrafficKind;
using skypesim::TrafficStep;
using Clock = std::chrono::steady_clock;

constexpr char kSamplerExe[] = PARLINO_E2E_SAMPLER_EXE;
constexpr double kFullDaySeconds = 20 * 60;

// Ids of the windows driven.
constexpr int kChoosePartner = 1117;
constexpr int kCallButton = 1053;
constexpr int kPickerList = 1003;
constexpr int kPickerSelect = 1044;
constexpr int kChooseParticipantsCommand = 32817;
constexpr int kParticipantContacts = 1003;
constexpr int kParticipantAdd = 1001;
constexpr int kParticipantConfirm = 1044;
constexpr int kConferenceStartEnd = 1002;
constexpr int kAddContactCommand = 32780;
constexpr int kSearchText = 1035;
constexpr int kSearchButton = 1001;
constexpr int kProfileCommand = 32771;
constexpr int kProfileCity = 1023;
constexpr int kProfileSet = 1041;
constexpr char kCallStarts[] = "通話開始(&G)";
constexpr char kCallEnds[] = "通話終了(&E)";
constexpr std::chrono::milliseconds kStepWait{4000};
// User steps still waiting this long after the run's end are left undone, so that the run ends.
constexpr std::chrono::seconds kUserStepsGrace{120};

std::string EnvironmentText(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

std::string KindName(TrafficKind kind) {
  static const std::map<TrafficKind, std::string> kNames = {
      {TrafficKind::Presence, "presence"},
      {TrafficKind::OutgoingCall, "outgoing call"},
      {TrafficKind::IncomingCall, "incoming call"},
      {TrafficKind::CallStep, "call step on Skype's side"},
      {TrafficKind::OutgoingConference, "outgoing conference"},
      {TrafficKind::IncomingConference, "incoming conference"},
      {TrafficKind::ChatMessage, "chat message"},
      {TrafficKind::Search, "search"},
      {TrafficKind::Profile, "own profile set"},
      {TrafficKind::DebugWindow, "debug window shown or hidden"},
      {TrafficKind::Logout, "logout"},
      {TrafficKind::Login, "login"},
      {TrafficKind::SkypePause, "Skype pause"},
      {TrafficKind::SlowSpeech, "speech library slow or quick again"}};
  return kNames.at(kind);
}

// What happened to the steps of each kind.
class Tally {
 public:
  void Done(TrafficKind kind) { Add(kind, "done"); }
  void NotDone(TrafficKind kind, const std::string& why) { Add(kind, why); }
  std::string Text() {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const auto& [key, count] : counts_)
      text += KindName(key.first) + ": " + key.second + ": " + std::to_string(count) + "\n";
    return text;
  }
  int Count(TrafficKind kind, const std::string& outcome) {
    std::lock_guard lock(mutex_);
    return counts_[{kind, outcome}];
  }

 private:
  void Add(TrafficKind kind, const std::string& outcome) {
    std::lock_guard lock(mutex_);
    ++counts_[{kind, outcome}];
  }
  std::mutex mutex_;
  std::map<std::pair<TrafficKind, std::string>, int> counts_;
};

class DayUseSoakTest : public E2eTest {
 protected:
  // Skype's side: each control command when it is due.
  void PlaySkypeSide(const std::vector<TrafficStep>& steps, Clock::time_point start) {
    for (const TrafficStep& step : steps) {
      if (step.userSide)
        continue;
      std::this_thread::sleep_until(start + std::chrono::milliseconds(step.atMs));
      if (SendSimControl(step.line))
        tally_.Done(step.kind);
      else  // a call that already ended, a logged-out Skype: the simulator says no
        tally_.NotDone(step.kind, "refused by the simulator");
    }
  }

  // Message boxes left open (a logout's notice, a search's end) are answered as a user would.
  void AnswerBoxes() {
    for (const MessageBoxInfo& box : FindMessageBoxes(parlino_.id)) {
      ++boxesAnswered_[box.caption + ": " + box.text];
      PressMessageBoxButton(box.window, IDOK);
      if (!WaitUntil([&] { return !IsWindow(box.window); }, std::chrono::milliseconds(500)))
        PressMessageBoxButton(box.window, IDCANCEL);
    }
  }

  HWND Opened(const std::string& captionPrefix) {
    HWND window = nullptr;
    WaitUntil(
        [&] {
          AnswerBoxes();
          window = FindTopLevelWindow({parlino_.id, "", captionPrefix, true});
          return window != nullptr;
        },
        kStepWait);
    return window;
  }

  // Closes a dialog as Escape does and waits for it to go.
  void Dismiss(HWND window) {
    if (window == nullptr || !IsWindow(window))
      return;
    PressButton(window, IDCANCEL);
    WaitUntil([&] { return !IsWindow(window); }, std::chrono::milliseconds(3000));
  }

  // The main window ready for a new call: a call it shows is ended first, as a user ends one
  // call to make the next.
  bool MainReadyToCall() {
    if (ControlText(main_, kCallButton) == kCallEnds)
      PressButton(main_, kCallButton);
    const auto ready = [&] {
      AnswerBoxes();
      return IsControlEnabled(main_, kChoosePartner) && IsWindowEnabled(main_);
    };
    if (WaitUntil(ready, std::chrono::milliseconds(1000)))
      return true;
    // A conference status window still open from an earlier conference keeps the main window
    // disabled: the user closes it.
    for (HWND status : conferenceWindows_)
      Dismiss(status);
    conferenceWindows_.clear();
    return WaitUntil(ready, kStepWait);
  }

  // Chooses row text in a list view of a dialog, waiting for the list to be filled.
  bool SelectRow(HWND dialog, int listId, const std::string& text) {
    HWND list = Control(dialog, listId);
    int row = -1;
    WaitUntil([&] { return (row = FindListViewRow(list, text)) >= 0; }, kStepWait);
    return row >= 0 && SelectListViewRow(list, row);
  }

  std::string Call(const std::string& handle) {
    if (!MainReadyToCall())
      return "the main window was busy";
    PressButton(main_, kChoosePartner);
    HWND picker = Opened("通話先の選択");
    if (picker == nullptr)
      return "no partner picker";
    if (!SelectRow(picker, kPickerList, skypesim::DayContactName(std::stoi(handle.substr(1))))) {
      Dismiss(picker);
      return "the callee was not in the picker";
    }
    PressButton(picker, kPickerSelect);
    if (!WaitUntil([&] { return !IsWindow(picker); }, kStepWait))
      return "the picker stayed open";
    if (!WaitUntil(
            [&] {
              return ControlText(main_, kCallButton) == kCallStarts &&
                     IsControlEnabled(main_, kCallButton);
            },
            kStepWait))
      return "the call button did not offer a call";
    PressButton(main_, kCallButton);
    return {};
  }

  std::string Conference(const std::vector<std::string>& handles) {
    if (!MainReadyToCall())
      return "the main window was busy";
    SendMenuCommand(main_, kChooseParticipantsCommand);
    HWND dialog = Opened("Parlino - 会議参加者の選択");
    if (dialog == nullptr)
      return "no participant window";
    for (const std::string& handle : handles) {
      if (!SelectRow(dialog, kParticipantContacts,
                     skypesim::DayContactName(std::stoi(handle.substr(1))))) {
        Dismiss(dialog);
        return "an invitee was not listed";
      }
      PressButton(dialog, kParticipantAdd);
      Sleep(100);
    }
    if (!WaitUntil([&] { return IsControlEnabled(dialog, kParticipantConfirm); }, kStepWait)) {
      Dismiss(dialog);
      return "the invitees were not taken";
    }
    PressButton(dialog, kParticipantConfirm);
    HWND status = Opened("Parlino - 会議ステータス");
    if (status == nullptr)
      return "no conference status window";
    PressButton(status, kConferenceStartEnd);
    conferenceWindows_.push_back(status);
    return {};
  }

  std::string Search(const std::string& text) {
    SendMenuCommand(main_, kAddContactCommand);
    HWND add = Opened("Parlino - コンタクトを追加");
    if (add == nullptr)
      return "no add contact window";
    if (!SetControlText(Control(add, kSearchText), text)) {
      Dismiss(add);
      return "the search field did not take the text";
    }
    PressButton(add, kSearchButton);
    // The search ends with the box "検索終了", answered here.
    std::optional<MessageBoxInfo> end;
    // A search that Skype does not answer ends with the box "検索エラー" instead.
    WaitUntil(
        [&] {
          return (end = FindMessageBox(parlino_.id, "検索終了")).has_value() ||
                 FindMessageBox(parlino_.id, "検索エラー").has_value();
        },
        std::chrono::milliseconds(15000));
    AnswerBoxes();
    Dismiss(add);
    return end ? std::string() : "the search did not end in time";
  }

  std::string Profile(const std::string& city) {
    SendMenuCommand(main_, kProfileCommand);
    HWND profile = Opened("Parlino - プロフィール設定");
    if (profile == nullptr)
      return "no profile window";
    if (!WaitUntil([&] { return IsControlEnabled(profile, kProfileSet); }, kStepWait)) {
      Dismiss(profile);
      return "the profile was not read";
    }
    SetControlText(Control(profile, kProfileCity), city);
    PressButton(profile, kProfileSet);
    if (!WaitUntil([&] { return !IsWindow(profile); }, kStepWait)) {
      AnswerBoxes();
      Dismiss(profile);
      return "the profile window stayed open";
    }
    return {};
  }

  std::string DebugWindow(bool show) {
    HWND debug = FindTopLevelWindow({parlino_.id, "", "Parlino - デバッグ", false});
    if (debug == nullptr)
      return "no debug window";
    ShowWindowAsync(debug, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    return {};
  }

  std::string RunUserStep(const TrafficStep& step) {
    const std::string verb = step.line.substr(0, step.line.find(' '));
    const std::string rest = step.line.substr(verb.size() + 1);
    if (verb == "call")
      return Call(rest);
    if (verb == "conference") {
      std::vector<std::string> handles;
      for (std::size_t at = 0; at < rest.size();) {
        const std::size_t end = std::min(rest.find(' ', at), rest.size());
        handles.push_back(rest.substr(at, end - at));
        at = end + 1;
      }
      return Conference(handles);
    }
    if (verb == "search")
      return Search(rest);
    if (verb == "profile")
      return Profile(rest);
    if (verb == "debug-window")
      return DebugWindow(rest == "on");
    if (verb == "speech-slow")
      return WriteFileBytes(InFolder(L"speech-delay.txt"), rest) ? "" : "delay file not written";
    return "unknown step";
  }

  // A step that gave up (Parlino answered too late) can leave its window open, or see it open
  // later; the user closes it before the next task, and the boxes shown under it come forward.
  void CloseWhatEarlierStepsLeftOpen() {
    for (const char* caption : {"通話先の選択", "Parlino - 会議参加者の選択",
                                "Parlino - コンタクトを追加", "Parlino - プロフィール設定"}) {
      for (HWND window : FindTopLevelWindows({parlino_.id, "#32770", caption, true})) {
        ++leftOpenClosed_[caption];
        Dismiss(window);
        AnswerBoxes();
      }
    }
  }

  void PlayUserSide(const std::vector<TrafficStep>& steps, Clock::time_point start,
                    Clock::time_point end) {
    for (const TrafficStep& step : steps) {
      if (!step.userSide)
        continue;
      if (Clock::now() > end + kUserStepsGrace) {
        tally_.NotDone(step.kind, "not reached before the run's end");
        continue;
      }
      std::this_thread::sleep_until(start + std::chrono::milliseconds(step.atMs));
      const auto late = Clock::now() - (start + std::chrono::milliseconds(step.atMs));
      worstLateness_ = std::max(worstLateness_, late);
      AnswerBoxes();
      CloseWhatEarlierStepsLeftOpen();
      if (!ProcessGroup::IsRunning(parlino_))
        return;
      const std::string failure = RunUserStep(step);
      if (failure.empty())
        tally_.Done(step.kind);
      else
        tally_.NotDone(step.kind, failure);
    }
  }

  StartedProcess parlino_;
  HWND main_ = nullptr;
  Tally tally_;
  std::map<std::string, int> boxesAnswered_;
  std::map<std::string, int> leftOpenClosed_;
  std::vector<HWND> conferenceWindows_;
  Clock::duration worstLateness_{};
};

TEST_F(DayUseSoakTest, PlaysADayOfTrafficWhileTheSamplerWatches) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  if (kSamplerExe[0] == '\0')
    GTEST_SKIP() << "soak-sampler.exe is not built in this build folder";
  int seconds = std::stoi(EnvironmentText("PARLINO_SOAK_SECONDS", "120"));
  const auto seed =
      static_cast<std::uint32_t>(std::stoul(EnvironmentText("PARLINO_SOAK_SEED", "1")));
  const double fraction = std::stod(EnvironmentText(
      "PARLINO_SOAK_FRACTION", std::to_string(std::min(1.0, seconds / kFullDaySeconds)).c_str()));
  const skypesim::DayMix mix = skypesim::ScaleDayMix(skypesim::DayMix{}, fraction);
  skypesim::DayTraffic traffic = PlanDayTraffic(mix, seconds * 1000LL, seed);
  if (const std::string only = EnvironmentText("PARLINO_SOAK_ONLY", ""); !only.empty()) {
    std::erase_if(traffic.steps, [&](const TrafficStep& step) {
      const std::string verb = step.line.substr(0, step.line.find(' '));
      return ("," + only + ",").find("," + verb + ",") == std::string::npos;
    });
  }
  const bool debugMode = EnvironmentText("PARLINO_SOAK_DEBUG_MODE", "1") != "0";
  const int planned = seconds;
  seconds = std::min(seconds, std::stoi(EnvironmentText("PARLINO_SOAK_STOP_AFTER", "1000000")));
  std::erase_if(traffic.steps,
                [&](const TrafficStep& step) { return step.atMs >= seconds * 1000LL; });

  ASSERT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"),
                             debugMode ? "[General]\r\ndebugMode=1\r\n" : "[General]\r\n"));
  ASSERT_TRUE(WriteFileBytes(InFolder(L"speech-delay.txt"), "0"));
  SetEnvironmentVariableW(L"LUMIVOX_DELAY_FILE", InFolder(L"speech-delay.txt").c_str());
  SetEnvironmentVariableW(L"PARLINO_TEST_HOOKS", L"1");
  // Started as StartAttachedToWorld does, with longer patience: a fresh prefix on a busy machine
  // and 2,000 contacts to ask about.
  StartCompanion();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), traffic.world));
  std::vector<std::wstring> simulatorOptions{L"--scenario", InFolder(L"world.txt")};
  // PARLINO_SOAK_TRACE=1: the simulator writes both directions of the conversation.
  if (EnvironmentText("PARLINO_SOAK_TRACE", "0") == "1") {
    simulatorOptions.push_back(L"--trace");
    simulatorOptions.push_back(InFolder(L"skype-sim-trace.txt"));
  }
  StartSimulator(simulatorOptions);
  parlino_ = StartParlino();
  WaitUntil(
      [&] {
        AnswerBoxes();
        main_ = FindTopLevelWindow({parlino_.id, "", "Parlino: taro.yamada (オンライン)", true});
        return main_ != nullptr && IsControlEnabled(main_, kChoosePartner);
      },
      std::chrono::milliseconds(120000));
  ASSERT_NE(main_, nullptr) << "Parlino did not attach";
  // The debug window shows from the start in debug mode; the plan shows it for a part.
  DebugWindow(false);

  const std::wstring stopEvent = L"ParlinoSoakSamplerStop";
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, stopEvent.c_str());
  ASSERT_NE(stop, nullptr);
  const StartedProcess sampler = processes_.Start(
      WindowsPath(kSamplerExe),
      {L"--pid", std::to_wstring(parlino_.id), L"--exe", ParlinoExe(), L"--out",
       InFolder(L"soak.csv"), L"--stop-event", stopEvent, L"--stacks", InFolder(L"busy-stacks.txt"),
       L"--stacks-after-ms", Wide(EnvironmentText("PARLINO_SOAK_STACKS_AFTER_MS", "150"))},
      Folder());
  ASSERT_NE(sampler.id, 0u) << "soak-sampler.exe did not start";

  const Clock::time_point start = Clock::now();
  std::thread skypeSide([&] { PlaySkypeSide(traffic.steps, start); });
  PlayUserSide(traffic.steps, start, start + std::chrono::seconds(seconds));
  skypeSide.join();
  // The last calls end and the last quarter's figures settle.
  for (auto until = start + std::chrono::seconds(seconds) + std::chrono::seconds(10);
       Clock::now() < until;) {
    Sleep(500);
    AnswerBoxes();
  }
  // What is left open tells where the windows counted in the last quarter come from.
  std::string openAtTheEnd;
  WindowQuery ofParlino;
  ofParlino.processId = parlino_.id;
  for (HWND window : FindTopLevelWindows(ofParlino)) {
    std::string text;  // a message box's
    for (HWND child : ChildWindows(window)) {
      if (ClassName(child) == "Static" && WindowText(child).size() > text.size())
        text = WindowText(child);
    }
    const HWND owner = GetWindow(window, GW_OWNER);
    openAtTheEnd += "open at the end: " + ClassName(window) + " \"" + WindowText(window) + "\" " +
                    (IsWindowVisible(window) ? "shown" : "hidden") +
                    (IsWindowEnabled(window) ? "" : " disabled") + ", owner \"" +
                    (owner != nullptr ? WindowText(owner) : std::string()) + "\", " +
                    std::to_string(ChildWindows(window).size()) + " child windows \"" + text +
                    "\"\n";
  }
  SetEvent(stop);
  EXPECT_EQ(ProcessGroup::WaitForExit(sampler, 30000), 0);
  CloseHandle(stop);
  const bool parlinoRan = ProcessGroup::IsRunning(parlino_);
  DWORD parlinoExit = 0;
  GetExitCodeProcess(parlino_.handle, &parlinoExit);
  char exitText[64];
  std::snprintf(exitText, sizeof exitText, "ENDED during the run, exit code 0x%08lX",
                static_cast<unsigned long>(parlinoExit));

  std::string summary =
      "seconds " + std::to_string(seconds) + " of a plan of " + std::to_string(planned) +
      ", seed " + std::to_string(seed) + ", share of a day " + std::to_string(fraction) +
      ", steps " + std::to_string(traffic.steps.size()) + "\n" + "user steps late by at most " +
      std::to_string(
          std::chrono::duration_cast<std::chrono::milliseconds>(worstLateness_).count()) +
      " ms\nParlino " + (parlinoRan ? std::string("ran to the end") : std::string(exitText)) +
      "\n" + tally_.Text();
  for (const auto& [box, count] : boxesAnswered_)
    summary += "box answered: " + box + ": " + std::to_string(count) + "\n";
  for (const auto& [window, count] : leftOpenClosed_)
    summary += "closed before a later step: " + window + ": " + std::to_string(count) + "\n";
  summary += openAtTheEnd;
  WriteFileBytes(InFolder(L"soak-driver.txt"), summary);
  std::printf("%s", summary.c_str());

  EXPECT_TRUE(parlinoRan) << "Parlino ended during the run";
  // The run is only worth judging when the traffic reached Parlino.
  // (A control command may time out while Skype pauses.)
  if (EnvironmentText("PARLINO_SOAK_ONLY", "").empty()) {
    const auto presence = std::count_if(traffic.steps.begin(), traffic.steps.end(), [](auto& step) {
      return step.kind == TrafficKind::Presence;
    });
    EXPECT_GE(tally_.Count(TrafficKind::Presence, "done"), presence * 99 / 100);
    EXPECT_GT(tally_.Count(TrafficKind::OutgoingCall, "done"), 0);
  }
}

}  // namespace
}  // namespace parlino::e2e
