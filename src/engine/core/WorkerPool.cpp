#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

#include "engine/core/Log.h"

namespace eng {

namespace {
thread_local int tlsWorker = 0; // the worker index of the thread running a chunk

// Where a forked child puts the thread objects that name its parent's workers: they can be
// neither joined nor destroyed there (either would act on threads the child does not have),
// so they are kept, reachable, until the process ends.
void Forget(std::vector<std::thread>& workers) {
    static auto* forgotten = new std::vector<std::thread>();
    for (std::thread& t : workers) forgotten->push_back(std::move(t));
    workers.clear();
}
} // namespace

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(DefaultThreads());
    return pool;
}

int WorkerPool::DefaultThreads() {
    if (const char* env = std::getenv("BS_THREADS"); env && *env) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        if (end && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
        Log::Warning(std::string("BS_THREADS='") + env + "' is not a number from 1 to 64; using the default");
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 4u));
}

WorkerPool::WorkerPool(int threads) { SetThreads(threads); }

WorkerPool::~WorkerPool() {
    if (!_workers.empty() && _pid != static_cast<long>(getpid())) {
        Forget(_workers); // a forked child's copy
        return;
    }
    Stop();
}

void WorkerPool::SetThreads(int threads) {
    BS_ASSERT(!_inPass);
    if (_inPass) return;
    AfterFork();
    threads = std::clamp(threads, 1, 64);
    if (threads == Threads() && !_workers.empty()) return;
    Stop();
    _stopping = false;
    _pid = static_cast<long>(getpid());
    for (int i = 1; i < threads; ++i) _workers.emplace_back([this, i] { Run(i); });
}

void WorkerPool::AfterFork() {
    if (_workers.empty() || _pid == static_cast<long>(getpid())) return;
    const int threads = Threads();
    Forget(_workers);
    // The lock and the wake-up may have been held by a parent thread at the fork.
    new (&_lock) std::mutex();
    new (&_wake) std::condition_variable();
    _inPass.store(false);
    SetThreads(threads);
}

void WorkerPool::Stop() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _stopping = true;
        ++_generation;
    }
    _wake.notify_all();
    for (std::thread& t : _workers) t.join();
    _workers.clear();
}

namespace {
constexpr uint64_t kItemBits = 24;
constexpr uint64_t kItemMask = (uint64_t(1) << kItemBits) - 1;
uint64_t Pack(uint64_t generation, uint64_t count, uint64_t next) {
    return (generation << (2 * kItemBits)) | (count << kItemBits) | next;
}
} // namespace

void WorkerPool::Work(uint64_t generation, int worker) {
    uint64_t claim = _claim.load(std::memory_order_acquire);
    for (;;) {
        const uint64_t count = (claim >> kItemBits) & kItemMask;
        const uint64_t next = claim & kItemMask;
        if ((claim >> (2 * kItemBits)) != (generation & ((uint64_t(1) << (64 - 2 * kItemBits)) - 1)) ||
            next >= count)
            return;
        const uint64_t end =
            std::min(count, next + static_cast<uint64_t>(_grain.load(std::memory_order_relaxed)));
        if (!_claim.compare_exchange_weak(claim, (claim & ~kItemMask) | end, std::memory_order_acq_rel,
                                          std::memory_order_acquire))
            continue;
        // The pass cannot end before this chunk is counted done, so its fields stay put.
        (*_body)(static_cast<int>(next), static_cast<int>(end), worker);
        _done.fetch_add(static_cast<int>(end - next), std::memory_order_acq_rel);
        claim = _claim.load(std::memory_order_acquire);
    }
}

void WorkerPool::Run(int worker) {
    tlsWorker = worker;
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(_lock);
            _wake.wait(guard, [&] { return _generation != seen; });
            seen = _generation;
            if (_stopping) return;
        }
        Work(seen, worker);
    }
}

void WorkerPool::ParallelFor(int count, int grain, FunctionRef<void(int, int, int)> body) {
    if (count <= 0) return;
    if (!_inPass.load(std::memory_order_acquire)) AfterFork();
    grain = std::max(1, grain);
    BS_ASSERT(count <= kMaxItems);
    if (_inPass.load(std::memory_order_acquire) || _workers.empty() || count <= grain || count > kMaxItems) {
        // Inline: a nested pass, one thread, a single chunk (or more items than a pass takes).
        const int worker = _inPass.load(std::memory_order_acquire) ? tlsWorker : 0;
        for (int begin = 0; begin < count; begin += grain)
            body(begin, std::min(begin + grain, count), worker);
        return;
    }
    _inPass.store(true, std::memory_order_release);
    uint64_t generation;
    {
        std::lock_guard<std::mutex> guard(_lock);
        generation = ++_generation;
        _body = &body;
        _grain.store(grain, std::memory_order_relaxed);
        _done.store(0, std::memory_order_relaxed);
        _claim.store(
            Pack(generation & ((uint64_t(1) << (64 - 2 * kItemBits)) - 1), static_cast<uint64_t>(count), 0),
            std::memory_order_release);
    }
    _wake.notify_all();
    Work(generation, 0);
    // Only chunks a worker has claimed are outstanding; they finish within microseconds.
    while (_done.load(std::memory_order_acquire) < count) std::this_thread::yield();
    _inPass.store(false, std::memory_order_release);
}

} // namespace eng
