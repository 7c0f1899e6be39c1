/*
 * Spreads Bullet's per-pair contact tests over the worker pool while keeping the manifold list
 * independent of thread timing. RunTests marks each thread with the pair it is testing, and the
 * manifold overrides use that mark to log creations and releases in the worker's own list instead
 * of touching the shared one. Once the pass has ended, Replay applies the logs on the calling
 * thread. Outside a pass the overrides fall through to the base dispatcher.
 */
#include "engine/physics/ParallelDispatcher.h"

#include <algorithm>
#include <new>

#include <LinearMath/btPoolAllocator.h>

#include "engine/core/WorkerPool.h"

namespace eng {

namespace {
// The pair the current thread is testing, and its worker index, during a pass.
thread_local int tlsPair = -1;
thread_local int tlsWorker = 0;
} // namespace

ParallelDispatcher::ParallelDispatcher(btCollisionConfiguration* configuration, WorkerPool& pool)
    : btCollisionDispatcher(configuration), _pool(pool) {}

void ParallelDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                   const btDispatcherInfo& info, btDispatcher* dispatcher) {
    const int count = pairCache->getNumOverlappingPairs();
    if (_pool.Threads() <= 1 || count < kMinParallelPairs ||
        info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
        return;
    }
    btBroadphasePair* pairs = pairCache->getOverlappingPairArrayPtr();
    btNearCallback near = getNearCallback();
    // Passing *this makes the callback's manifold and algorithm calls land in the overrides below.
    RunTests(count, [&](int i) { near(pairs[i], *this, info); });
}

void ParallelDispatcher::RunTests(int count, FunctionRef<void(int)> test) {
    if (_pool.Threads() <= 1 || count < kMinParallelPairs) {
        for (int i = 0; i < count; ++i) test(i);
        return;
    }
    // Sized before the pass, because workers index their own list without a lock.
    _changes.resize(static_cast<size_t>(_pool.Threads()));
    for (auto& list : _changes) list.clear();
    _inPass = true;
    _pool.ParallelFor(count, kPairsPerChunk, [&](int begin, int end, int worker) {
        tlsWorker = worker;
        for (int i = begin; i < end; ++i) {
            tlsPair = i;
            test(i);
        }
        // Back to -1, so that a later manifold call on this thread outside a test takes the base
        // route.
        tlsPair = -1;
    });
    _inPass = false;
    ++_parallelPasses;
    Replay();
}

// Sorts by pair, then by order: pair 7 logged by worker 1 comes before pair 50 logged by worker 0,
// whichever ran first.
void ParallelDispatcher::Replay() {
    _merged.clear();
    for (const auto& list : _changes) _merged.insert(_merged.end(), list.begin(), list.end());
    if (_merged.empty()) return;
    // In pair order, one pair's changes in the order its worker made them (a plain sort: a
    // stable one would allocate its buffer every step).
    std::sort(_merged.begin(), _merged.end());
    for (const ManifoldChange& c : _merged) {
        if (c.created) {
            // The index must equal the manifold's slot in the list, since the base release uses it
            // to swap the last manifold into the hole; that swap is also why releases must be
            // replayed in a fixed order.
            c.manifold->m_index1a = m_manifoldsPtr.size();
            m_manifoldsPtr.push_back(c.manifold);
        } else {
            btCollisionDispatcher::releaseManifold(c.manifold);
        }
    }
}

btPersistentManifold* ParallelDispatcher::getNewManifold(const btCollisionObject* b0,
                                                         const btCollisionObject* b1) {
    if (!_inPass || tlsPair < 0) return btCollisionDispatcher::getNewManifold(b0, b1);
    // Bullet's own rule: the smaller of the two shapes' thresholds when the relative flag is set,
    // the global one otherwise.
    const btScalar breaking =
        (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
            ? btMin(b0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                    b1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
            : gContactBreakingThreshold;
    const btScalar processing =
        btMin(b0->getContactProcessingThreshold(), b1->getContactProcessingThreshold());
    void* memory;
    {
        std::lock_guard<std::mutex> guard(_lock);
        memory = m_persistentManifoldPoolAllocator->allocate(sizeof(btPersistentManifold));
    }
    // A null from the pool means it has no block left, so the manifold goes on the heap.
    if (!memory) memory = btAlignedAlloc(sizeof(btPersistentManifold), 16);
    auto* manifold = new (memory) btPersistentManifold(b0, b1, 0, breaking, processing);
    auto& changes = _changes[static_cast<size_t>(tlsWorker)];
    // The list's size before the push serves as the order, so a manifold made and released in one
    // test is replayed as made first.
    changes.push_back({tlsPair, static_cast<int>(changes.size()), manifold, true});
    return manifold;
}

void ParallelDispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (!_inPass || tlsPair < 0) {
        btCollisionDispatcher::releaseManifold(manifold);
        return;
    }
    // Taken out of the list (and freed) in the replay, in pair order.
    auto& changes = _changes[static_cast<size_t>(tlsWorker)];
    changes.push_back({tlsPair, static_cast<int>(changes.size()), manifold, false});
}

// Algorithms join no ordered list, so a lock around the pool is enough and nothing is logged.
void* ParallelDispatcher::allocateCollisionAlgorithm(int size) {
    if (!_inPass) return btCollisionDispatcher::allocateCollisionAlgorithm(size);
    std::lock_guard<std::mutex> guard(_lock);
    return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void ParallelDispatcher::freeCollisionAlgorithm(void* ptr) {
    if (!_inPass) {
        btCollisionDispatcher::freeCollisionAlgorithm(ptr);
        return;
    }
    std::lock_guard<std::mutex> guard(_lock);
    btCollisionDispatcher::freeCollisionAlgorithm(ptr);
}

} // namespace eng
