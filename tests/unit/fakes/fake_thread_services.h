#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/thread_services.h"

namespace parlino::testing {

// Threads run one at a time on the test's own thread, when the test says so (RunThreads) or
// when they are joined. onUiThread tells whether code runs as the user-interface thread: true
// for the test itself and inside RunOnUiThread, false while a started thread's body runs.
class FakeThreadServices : public ThreadServices {
 public:
  struct State {
    std::function<void()> body;
    bool finished = false;
    bool running = false;
    bool quitAsked = false;
    int joins = 0;
  };

  class Thread : public WorkerThread {
   public:
    Thread(FakeThreadServices& owner, std::shared_ptr<State> state)
        : owner_(owner), state_(std::move(state)) {}
    void AskToQuit() override { state_->quitAsked = true; }
    // A thread that has not run yet runs now; one that is running (the join was asked from
    // inside its own body, which a real thread cannot see) is left to finish.
    // A join carries out what is sent to the joining thread meanwhile: duringJoin, once. The
    // owner of this object may destroy it from there.
    void Join() override {
      const std::shared_ptr<State> state = state_;
      FakeThreadServices& owner = owner_;
      ++state->joins;
      if (auto sent = std::exchange(owner.duringJoin, nullptr))
        sent();
      if (!state->finished && !state->running)
        owner.Run(*state);
    }

   private:
    FakeThreadServices& owner_;
    std::shared_ptr<State> state_;
  };

  std::unique_ptr<WorkerThread> Start(std::function<void()> body) override {
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    threads.push_back(state);
    return std::make_unique<Thread>(*this, state);
  }

  void RunOnUiThread(const std::function<void()>& call) override {
    ++uiCalls;
    const bool was = std::exchange(onUiThread, true);
    call();
    onUiThread = was;
  }

  // The other fakes serve one thread: the history writer writes when it is waited for.
  bool BackgroundThreadsAllowed() const override { return false; }

  // Runs every started thread that has not run yet, in the order they were started.
  void RunThreads() {
    for (std::size_t i = 0; i < threads.size(); ++i) {
      if (!threads[i]->finished && !threads[i]->running)
        Run(*threads[i]);
    }
  }
  int Unfinished() const {
    int count = 0;
    for (const auto& thread : threads)
      count += thread->finished ? 0 : 1;
    return count;
  }

  std::vector<std::shared_ptr<State>> threads;
  // What the next join carries out while it waits (a notice Skype sends meanwhile, say).
  std::function<void()> duringJoin;
  int uiCalls = 0;
  bool onUiThread = true;

 private:
  void Run(State& state) {
    state.running = true;
    const bool was = std::exchange(onUiThread, false);
    state.body();
    onUiThread = was;
    state.running = false;
    state.finished = true;
  }
};

}  // namespace parlino::testing
