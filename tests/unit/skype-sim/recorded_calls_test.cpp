// The simulator plays the calls recorded against a real Skype (tests/unit/data/recorded): each
// recorded command is sent to it (with its own call ids in place of the recorded ones) at the
// recorded time, or once everything recorded before it has arrived, and what it sends back must
// be what Skype sent, line for line, call ids apart.
#include <algorithm>

#include "recorded/recorded_transcript.h"
#include "sim_fixture.h"

namespace parlino::skypesim::testing {
namespace {

namespace recorded = parlino::testing::recorded;

constexpr std::int64_t kPatienceMs = 60000;  // how long the replay waits for a recorded text

class RecordedCallReplay : public ::testing::TestWithParam<std::filesystem::path> {
 protected:
  // Lets the simulator's time run until it has sent wanted texts and the time is atMs (or it
  // has nothing left to do, or the patience is over).
  void RunUntil(std::size_t wanted, std::int64_t atMs) {
    const std::int64_t giveUp = now_ + kPatienceMs;
    while (received_.size() < wanted || now_ < atMs) {
      const std::optional<std::int64_t> next = sim_->NextDueMs();
      std::int64_t target = received_.size() < wanted ? next.value_or(giveUp) : atMs;
      if (next && *next < target)
        target = *next;
      if (target > giveUp || (!next && received_.size() < wanted))
        return;
      now_ = std::max(now_, target);
      Take(sim_->Tick(now_));
    }
  }
  void Take(const SimActions& actions) {
    for (std::string& text : Texts(actions))
      received_.push_back(std::move(text));
  }
  // The simulator's call id for a recorded one, from the texts both sides have sent so far.
  std::string SimCallId(const std::string& recordedId) const {
    for (std::size_t i = 0; i < std::min(expected_.size(), received_.size()); ++i) {
      if (recorded::CallIdOf(expected_[i]) == recordedId)
        return recorded::CallIdOf(received_[i]);
    }
    return recordedId;
  }
  // Everything recorded up to now has arrived, in the recorded order.
  void ExpectSoFar() {
    std::vector<std::string> got(
        received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(
                                                   std::min(received_.size(), expected_.size())));
    EXPECT_EQ(recorded::WithNumberedIds(got), recorded::WithNumberedIds(expected_));
  }

  std::unique_ptr<Simulator> sim_;
  std::int64_t now_ = 0;
  std::vector<std::string> expected_;
  std::vector<std::string> received_;
};

TEST_P(RecordedCallReplay, TheSimulatorAnswersAsSkypeDid) {
  const recorded::Transcript transcript = recorded::Load(GetParam());
  ASSERT_EQ(transcript.error, "");
  ASSERT_FALSE(transcript.lines.empty());
  sim_ = std::make_unique<Simulator>(MustLoad(transcript.simScenario), kEpoch);
  ASSERT_EQ(sim_->OnDiscover(0).size(), 1u);
  Take(sim_->Tick(0));
  for (const recorded::Line& line : transcript.lines) {
    SCOPED_TRACE(transcript.name + ":" + std::to_string(line.number) + ": " + line.text);
    if (!line.fromClient) {
      expected_.push_back(line.text);
      continue;
    }
    RunUntil(expected_.size(), line.atMs);
    ExpectSoFar();
    if (HasFailure())
      return;
    std::string command = line.text;
    if (const std::string id = recorded::CallIdOf(command); !id.empty())
      command.replace(command.find(" " + id) + 1, id.size(), SimCallId(id));
    Take(sim_->OnCommand(command, now_));
  }
  RunUntil(expected_.size(), -1);
  ASSERT_GE(received_.size(), expected_.size());
  ExpectSoFar();
}

INSTANTIATE_TEST_SUITE_P(Recorded, RecordedCallReplay, ::testing::ValuesIn(recorded::Files()),
                         [](const auto& info) { return info.param.stem().string(); });

}  // namespace
}  // namespace parlino::skypesim::testing
