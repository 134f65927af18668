// How long the simulator takes to build a big world and to answer the commands a client sends
// most: the contact list, user properties and call properties.
#include <string>

#include <benchmark/benchmark.h>

#include "skype-sim/core/scenario.h"
#include "skype-sim/core/simulator.h"

namespace parlino::skypesim {
namespace {

// Builds the simulator once, on the first call, and hands the same one to each Answer benchmark.
// The discover and the incoming call are done here, so their cost stays out of the timed loops.
Simulator& AttachedBigWorld() {
  static Simulator* simulator = [] {
    // The generator names contacts with the stem "user" and directory users with "person", so the
    // user5000 and user9999 asked for below are contacts.
    auto* sim = new Simulator(LoadScenario("contacts 10000\nusers 10000\n", "bench").scenario, 0);
    sim->OnDiscover(0);
    SimActions actions;
    std::string error;
    sim->OnControl("incoming-call user0042", 0, actions, error);
    return sim;
  }();
  return *simulator;
}

// Each iteration parses the text, generates the contacts and destroys them again, so the time
// covers all three.
void LoadTenThousandContacts(benchmark::State& state) {
  for (auto _ : state) {
    ScenarioLoad load = LoadScenario("contacts 10000\n", "bench");
    benchmark::DoNotOptimize(load.scenario.world.contacts().size());
  }
}
BENCHMARK(LoadTenThousandContacts)->Unit(benchmark::kMillisecond);

// The simulator is fetched before the loop, so building it is not timed. Time 0 is passed each
// round, which keeps the simulator's clock still.
void Answer(benchmark::State& state, const char* command) {
  Simulator& sim = AttachedBigWorld();
  for (auto _ : state) {
    SimActions actions = sim.OnCommand(command, 0);
    benchmark::DoNotOptimize(actions.data());
  }
}
BENCHMARK_CAPTURE(Answer, SearchFriends, "SEARCH FRIENDS")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Answer, SearchUsers, "SEARCH USERS 佐藤")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Answer, GetUserFullName, "GET USER user5000 FULLNAME")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Answer, GetUserOnlineStatus, "GET USER user9999 ONLINESTATUS")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Answer, GetCallPartner, "GET CALL 101 PARTNER_HANDLE")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Answer, SearchActiveCalls, "SEARCH ACTIVECALLS")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parlino::skypesim

BENCHMARK_MAIN();
