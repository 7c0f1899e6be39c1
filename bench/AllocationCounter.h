#pragma once
// Heap allocations made by the calling thread: battle-bench replaces the global operator
// new, so a benchmark can report how many allocations one game step makes.
#include <cstdint>

namespace bench {

// Allocations (every operator new, of any form) made by this thread since it started.
uint64_t ThreadAllocations();

} // namespace bench
