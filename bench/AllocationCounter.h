#pragma once
// Heap allocations made by the calling thread: battle-bench replaces the global operator
// new, so a benchmark can report how many allocations one game step makes.
//
// Finding where they come from: with BS_BENCH_ALLOC_SITES=1 the call stacks of the
// allocations made inside timed steps (between the two reads of each pair of
// ThreadAllocations() calls) are tallied, and at exit the most frequent ones are printed,
// symbolised with addr2line (a RelWithDebInfo build reads best), with the allocations per
// step over each tenth of the run. BS_BENCH_ALLOC_TOP=n prints n stacks (25 by default);
// BS_BENCH_ALLOC_SKIP=n tallies stacks only from the n+1-th timed step on, for steady state.
#include <cstdint>

namespace bench {

// Allocations (every operator new, of any form) made by this thread since it started.
uint64_t ThreadAllocations();

} // namespace bench
