#pragma once

namespace parlino::bench {

// How many heap allocations the process has made so far. Linking allocation_count.cpp into a
// benchmark program replaces its operator new to count them.
long long AllocationCount();

}  // namespace parlino::bench
