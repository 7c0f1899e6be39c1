/*
 * Routes the global operator new forms to malloc or aligned_alloc, with a per-thread counter in
 * front. With site recording on, ThreadAllocations() doubles as the step switch: one call opens a
 * step, the next closes it, and in between RecordSite files the call stack of a request in a fixed
 * hash table. The tables are plain static arrays, so the bookkeeping asks for no heap memory of
 * its own. The destructor of a static object prints the tallies when the process exits.
 */
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// The delete operators leave this alone, so the difference of two reads is the number of requests
// made, not of blocks still held.
thread_local uint64_t t_allocations = 0;

// Allocation sites (BS_BENCH_ALLOC_SITES=1, see AllocationCounter.h). A timed step is what
// lies between the two calls of each pair of ThreadAllocations() calls on this thread.
constexpr int kFrames = 14;
constexpr int kSkip = 2; // the hook's own frames
constexpr int kSites = 8192;

struct Site {
    void* frames[kFrames];
    int depth;
    uint64_t count;
};

Site g_sites[kSites];
uint64_t g_recorded = 0;
thread_local bool t_recording = false;
// Set while a stack is being captured or printed. backtrace may allocate on its first use, and
// without this flag that request would enter RecordSite again.
thread_local bool t_inHook = false;
// The flag is zero until this initialiser runs, so requests from earlier static initialisation are
// counted but leave no stack.
bool g_sitesEnabled = [] {
    const char* v = std::getenv("BS_BENCH_ALLOC_SITES");
    return v && *v == '1';
}();

// Allocations per timed step, in order, to tell warm-up from steady state.
constexpr int kSteps = 1 << 14;
// Steps beyond the last slot get no entry here, though their stacks are still tallied.
uint64_t g_stepCounts[kSteps];
int g_steps = 0;
uint64_t g_stepStart = 0;

// BS_BENCH_ALLOC_SKIP=n: stacks are tallied from the n+1-th timed step on (steady state).
int g_skipSteps = [] {
    const char* v = std::getenv("BS_BENCH_ALLOC_SKIP");
    return v ? std::atoi(v) : 0;
}();

void RecordSite() {
    if (!t_recording || t_inHook) return;
    // Skipped steps still advance the total, so the per-step figures cover them too. With a skip
    // of 3, the steps seen at g_steps 0, 1 and 2 end here and the fourth is the first to leave
    // stacks.
    if (g_steps < g_skipSteps) {
        ++g_recorded;
        return;
    }
    t_inHook = true;
    void* frames[kFrames + kSkip];
    const int n = backtrace(frames, kFrames + kSkip);
    const int depth = std::max(0, n - kSkip);
    size_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<size_t>(frames[kSkip + i])) * 1099511628211ull;
    // Linear probing from the hashed slot. Entries are not removed, so a count of zero proves that
    // the stack is not stored further on. If all slots hold other stacks, the request is missing
    // from the table but still enters g_recorded.
    for (size_t probe = 0; probe < kSites; ++probe) {
        Site& s = g_sites[(h + probe) % kSites];
        if (s.count == 0) {
            std::memcpy(s.frames, frames + kSkip, sizeof(void*) * static_cast<size_t>(depth));
            s.depth = depth;
            s.count = 1;
            break;
        }
        if (s.depth == depth &&
            std::memcmp(s.frames, frames + kSkip, sizeof(void*) * static_cast<size_t>(depth)) == 0) {
            ++s.count;
            break;
        }
    }
    ++g_recorded;
    t_inHook = false;
}

void PrintFrame(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) {
        std::printf("      %p\n", address);
        return;
    }
    // Return addresses point past the call; one byte back lands on the calling line.
    const auto offset =
        reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    // A return address of 0x401235 in a module loaded at 0x400000 is looked up as 0x1234.
    std::snprintf(command, sizeof command, "addr2line -C -f -i -p -e '%s' 0x%zx", info.dli_fname,
                  static_cast<size_t>(offset));
    if (FILE* p = popen(command, "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, p)) std::printf("      %s", line);
        pclose(p);
    }
}

void PrintSites() {
    if (g_recorded == 0) return;
    t_inHook = true;
    Site* order[kSites];
    int n = 0;
    for (Site& s : g_sites)
        if (s.count) order[n++] = &s;
    std::sort(order, order + n, [](const Site* a, const Site* b) { return a->count > b->count; });
    const char* top = std::getenv("BS_BENCH_ALLOC_TOP");
    const int shown = std::min(n, top ? std::atoi(top) : 25);
    std::printf("\nAllocation sites during timed steps: %llu allocations in %d steps, %d distinct stacks\n",
                static_cast<unsigned long long>(g_recorded), g_steps, n);
    // Per step over consecutive tenths of all timed steps (runs of several benchmarks follow
    // one another).
    if (g_steps >= 10) {
        std::printf("  per step by tenth:");
        for (int t = 0; t < 10; ++t) {
            uint64_t sum = 0;
            // Neighbouring tenths share a bound, so each step falls into exactly one. With 25
            // steps the first three are 0 to 2, 2 to 5 and 5 to 7, upper bound excluded.
            const int from = g_steps * t / 10, to = g_steps * (t + 1) / 10;
            for (int i = from; i < to; ++i) sum += g_stepCounts[i];
            std::printf(" %.1f", static_cast<double>(sum) / std::max(1, to - from));
        }
        std::printf("\n");
    }
    for (int i = 0; i < shown; ++i) {
        std::printf("  #%d: %llu\n", i + 1, static_cast<unsigned long long>(order[i]->count));
        for (int f = 0; f < order[i]->depth; ++f) PrintFrame(order[i]->frames[f]);
    }
}

struct SitesReport {
    ~SitesReport() {
        if (g_sitesEnabled) PrintSites();
    }
} g_sitesReport;

void* Allocate(std::size_t size) {
    ++t_allocations;
    if (g_sitesEnabled) RecordSite();
    // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++t_allocations;
    if (g_sitesEnabled) RecordSite();
    // A request of 40 bytes aligned to 32 becomes (40 + 31) / 32 * 32 = 64.
    const std::size_t a = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace

namespace bench {
// With recording on, calls must come in pairs; a single extra one would swap the timed and untimed
// stretches from then on. If g_recorded is 100 at the opening call and 130 at the closing one, the
// step is entered with 30.
uint64_t ThreadAllocations() {
    if (g_sitesEnabled) {
        t_recording = !t_recording;
        if (t_recording)
            g_stepStart = g_recorded;
        else if (g_steps < kSteps)
            g_stepCounts[g_steps++] = g_recorded - g_stepStart;
    }
    return t_allocations;
}
} // namespace bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Calls malloc itself rather than Allocate, because an exception leaving a noexcept function ends
// the process; failure is reported as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++t_allocations;
    if (g_sitesEnabled) RecordSite();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++t_allocations;
    if (g_sitesEnabled) RecordSite();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}

// free releases blocks from both malloc and aligned_alloc, so every form can share it and ignore
// the size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
