#pragma once
// A small fork-join pool for the engine's data-parallel passes (narrow-phase contact tests,
// animation sampling). The calling thread takes part in every pass, so one thread means the
// pass runs inline, exactly as a plain loop would.
//
// Determinism is the caller's: a pass must write only to its own items (or to per-worker
// buffers it merges afterwards in item order), so the result never depends on which worker
// took which chunk.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/FunctionRef.h"

namespace eng {

class WorkerPool {
public:
    // The pool the engine's passes share. Starts with DefaultThreads().
    static WorkerPool& Shared();
    // The threads a pass uses unless told otherwise: the BS_THREADS environment variable when
    // it holds a number in [1, 64], else the hardware's threads, at most 4.
    static int DefaultThreads();

    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Threads taking part in a pass, the caller included (at least 1).
    int Threads() const { return static_cast<int>(_workers.size()) + 1; }
    // Stops the workers and starts `threads - 1` new ones (clamped to [1, 64]). Not during a pass.
    void SetThreads(int threads);

    // Most items one pass takes.
    static constexpr int kMaxItems = (1 << 24) - 1;

    // Calls body(begin, end, worker) over [0, count) in chunks of at most `grain` items; worker
    // is in [0, Threads()) and no two calls at the same time share it. Returns when all chunks
    // are done. Passes are started from one thread at a time; a pass started from inside a
    // pass runs inline on the calling thread, with that thread's worker index.
    // The body is referred to, not copied: a lambda of any size costs no allocation.
    void ParallelFor(int count, int grain, FunctionRef<void(int, int, int)> body);

private:
    void Run(int worker);
    void Work(uint64_t generation, int worker);
    void Stop();
    // In a child process after fork() the workers are gone: forget them and start new ones.
    void AfterFork();

    std::vector<std::thread> _workers;
    long _pid = 0; // the process that started the workers
    std::mutex _lock;
    std::condition_variable _wake;
    uint64_t _generation = 0; // a new pass (or the stop) bumps it; guarded by _lock
    bool _stopping = false;
    // The pass in progress. A chunk is claimed from _claim, which packs the pass's generation,
    // its item count and the next free item, so a worker that wakes after its pass ended
    // claims nothing; the caller waits for the claimed chunks only, never for sleeping workers.
    const FunctionRef<void(int, int, int)>* _body = nullptr;
    std::atomic<int> _grain{1};
    std::atomic<uint64_t> _claim{0};
    std::atomic<int> _done{0}; // items finished in this pass
    std::atomic<bool> _inPass{false};
};

} // namespace eng
