#pragma once
// Bullet's collision dispatcher with the narrow phase (the close contact test of every
// overlapping pair) spread over the engine's worker pool.
//
// Debian's Bullet is built without its own threading, so its multi-threaded dispatcher runs
// on one thread. This one runs the near callback of each pair on the pool; the pair's
// algorithm and manifold belong to that pair alone. The shared state a test can touch (the
// algorithm and manifold pools, the dispatcher's manifold list) is locked, and the list's
// changes are replayed after the pass in pair order, so the manifolds end up in exactly the
// order one thread would have left them: the solver sees the same contacts in the same
// order and a battle with the same seed runs the same on any number of threads.
#include <cstdint>
#include <mutex>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/FunctionRef.h"

namespace eng {

class WorkerPool;

class ParallelDispatcher final : public btCollisionDispatcher {
public:
    // Pairs below this count are tested on the calling thread (a pass costs a few microseconds).
    static constexpr int kMinParallelPairs = 256;
    static constexpr int kPairsPerChunk = 48;

    ParallelDispatcher(btCollisionConfiguration* configuration, WorkerPool& pool);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    // Runs test(i) for every i in [0, count), on the pool when there are enough: a contact
    // test of pair i of the caller's own, whose algorithm and manifold belong to it alone.
    // Manifolds made and released meanwhile join and leave the list in order of i.
    void RunTests(int count, FunctionRef<void(int)> test);
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* ptr) override;

    // Steps whose contact tests ran on the pool so far.
    int64_t ParallelPasses() const { return _parallelPasses; }

private:
    struct ManifoldChange {
        int pair;
        int order; // within its worker's list: one pair's changes come from one worker
        btPersistentManifold* manifold;
        bool created;
        bool operator<(const ManifoldChange& o) const {
            return pair != o.pair ? pair < o.pair : order < o.order;
        }
    };
    void Replay();

    WorkerPool& _pool;
    bool _inPass = false;
    int64_t _parallelPasses = 0;
    std::mutex _lock;
    std::vector<std::vector<ManifoldChange>> _changes; // per worker
    std::vector<ManifoldChange> _merged;
};

} // namespace eng
