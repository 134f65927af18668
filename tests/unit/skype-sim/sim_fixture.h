#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "skype-sim/core/scenario.h"
#include "skype-sim/core/simulator.h"

namespace parlino::skypesim::testing {

using Timeline = std::vector<std::pair<std::int64_t, std::string>>;

inline constexpr std::int64_t kEpoch = 1700000000;  // 2023-11-14 22:13:20 UTC

inline std::vector<std::string> Texts(const SimActions& actions) {
  std::vector<std::string> texts;
  for (const SimAction& action : actions) {
    if (action.kind == SimAction::Kind::SendText) {
      texts.push_back(action.text);
    }
  }
  return texts;
}

// Load errors are non-fatal failures, so the test goes on with whatever scenario was loaded and
// its output lists each error.
inline Scenario MustLoad(std::string_view text) {
  ScenarioLoad load = LoadScenario(text, "test.txt");
  for (const std::string& error : load.errors) {
    ADD_FAILURE() << error;
  }
  return std::move(load.scenario);
}

// The habits of the first simulator: every answer inside its own send, MESSAGE, a blank after an
// empty value, CONNSTATUS LOGGEDOUT. The tests of the world read its answers so.
inline SkypeHabits PlainHabits() {
  SkypeHabits habits;
  habits.lateAnswers = false;
  habits.messageObject = "MESSAGE";
  habits.emptyValueBlank = true;
  habits.connStatusLogout = true;
  return habits;
}

// The user and contacts of the call tests, with every habit off: the plain conversation.
inline constexpr std::string_view kCallWorld = R"(
me taro
habit all off
contact alice ONLINE Alice Smith
contact bob ONLINE Bob Jones
contact carol ONLINE Carol White
contact olive OFFLINE Olive Green
)";

// A simulator with a scenario, attached at time 0, with its command log kept in log.
class SimFixture : public ::testing::Test {
 protected:
  void Start(std::string_view scenario, SkypeHabits habits = PlainHabits()) {
    sim_ = std::make_unique<Simulator>(MustLoad(scenario), kEpoch);
    sim_->SetHabits(std::move(habits));
    sim_->SetLog(&log_);
    SimActions attach = sim_->OnDiscover(0);
    ASSERT_EQ(attach.size(), 1u);
    ASSERT_EQ(attach[0].kind, SimAction::Kind::SignalAttach);
  }

  std::vector<std::string> Send(std::string_view command, std::int64_t nowMs = 0) {
    return Texts(sim_->OnCommand(command, nowMs));
  }
  // The one reply of a command (fails when there is not exactly one).
  std::string Reply(std::string_view command, std::int64_t nowMs = 0) {
    std::vector<std::string> texts = Send(command, nowMs);
    EXPECT_EQ(texts.size(), 1u) << command;
    return texts.empty() ? std::string() : texts.front();
  }
  std::vector<std::string> Tick(std::int64_t nowMs) { return Texts(sim_->Tick(nowMs)); }
  // Ticks every 100 ms from fromMs to toMs and records what is sent when.
  Timeline Run(std::int64_t fromMs, std::int64_t toMs) {
    Timeline timeline;
    for (std::int64_t t = fromMs; t <= toMs; t += 100) {
      for (std::string& text : Tick(t)) {
        timeline.emplace_back(t, std::move(text));
      }
    }
    return timeline;
  }
  std::string Control(std::string_view line, std::int64_t nowMs = 0) {
    SimActions actions;
    std::string error;
    sim_->OnControl(line, nowMs, actions, error);
    controlTexts_ = Texts(actions);
    controlActions_ = actions;
    return error;
  }

  std::unique_ptr<Simulator> sim_;
  std::ostringstream log_;
  std::vector<std::string> controlTexts_;
  SimActions controlActions_;
};

}  // namespace parlino::skypesim::testing
