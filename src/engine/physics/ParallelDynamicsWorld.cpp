/*
 * Runs two stages of Bullet's step on the worker pool: solving the simulation islands and
 * refreshing the bodies' bounding boxes. solveConstraints leaves the world in a thread-local, from
 * which the static dispatch callback finds its way back to SolveIslands. There, islands linked by
 * kinematic bodies are gathered into groups, and each group is solved by one worker with that
 * worker's solver. updateAabbs computes boxes in parallel but hands them to the broadphase on the
 * calling thread. With one thread or little work, both stages run serially.
 */
#include "engine/physics/ParallelDynamicsWorld.h"

#include <algorithm>

#include "engine/core/WorkerPool.h"

namespace eng {

namespace {
// The world solving its constraints on this thread (the dispatch function Bullet calls takes
// no context).
thread_local ParallelDynamicsWorld* t_solving = nullptr;
} // namespace

ParallelDynamicsWorld::ParallelDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                             btConstraintSolverPoolMt* solverPool,
                                             btConstraintSolver* constraintSolver,
                                             btCollisionConfiguration* configuration, WorkerPool& pool)
    : btDiscreteDynamicsWorldMt(dispatcher, broadphase, solverPool, constraintSolver, configuration),
      _pool(pool) {
    static_cast<btSimulationIslandManagerMt*>(getSimulationIslandManager())
        ->setIslandDispatchFunction(&DispatchIslands);
}

void ParallelDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // The previous value is put back afterwards, so a solve nested inside another world's solve on
    // this thread does not lose the outer world.
    ParallelDynamicsWorld* outer = t_solving;
    t_solving = this;
    btDiscreteDynamicsWorldMt::solveConstraints(solverInfo);
    t_solving = outer;
}

void ParallelDynamicsWorld::DispatchIslands(btAlignedObjectArray<Island*>* islands,
                                            const btSimulationIslandManagerMt::SolverParams& params) {
    // Null when the islands are dispatched outside solveConstraints on this thread; Bullet's
    // serial dispatch then takes over.
    if (t_solving) {
        t_solving->SolveIslands(*islands, params);
        return;
    }
    btSimulationIslandManagerMt::serialIslandDispatch(islands, params);
}

// Finds the representative of an island's group, halving the path on the way. With _parent = {0,
// 0, 1, 2}, Root(3) repoints 3 at 1, steps to 1 and then to 0, and returns 0. Calls therefore
// write to _parent and belong on one thread, before the pool starts.
int ParallelDynamicsWorld::Root(int island) {
    while (_parent[static_cast<size_t>(island)] != island) {
        int& up = _parent[static_cast<size_t>(island)];
        up = _parent[static_cast<size_t>(up)];
        island = up;
    }
    return island;
}

void ParallelDynamicsWorld::SolveIslands(btAlignedObjectArray<Island*>& islands,
                                         const btSimulationIslandManagerMt::SolverParams& params) {
    const int count = islands.size();
    const int threads = _pool.Threads();
    // One solver per worker, kept between steps: a solver holds working arrays for the island it
    // is solving, so two threads must not share one.
    while (static_cast<int>(_solvers.size()) < threads)
        _solvers.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    if (threads <= 1 || count < 2) {
        for (int i = 0; i < count; ++i)
            btSimulationIslandManagerMt::solveIsland(_solvers[0].get(), *islands[i], params);
        return;
    }
    // Islands meeting a common kinematic body join one group.
    _parent.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) _parent[static_cast<size_t>(i)] = i;
    // Maps a body's world index to the first island that met it, -1 for none. Every entry is -1
    // again between calls, so growing only has to fill the new ones.
    if (_kinematicIsland.size() < static_cast<size_t>(m_collisionObjects.size()))
        _kinematicIsland.resize(static_cast<size_t>(m_collisionObjects.size()), -1);
    auto meet = [&](const btCollisionObject* body, int island) {
        // Dynamic bodies already tie everything they touch into a single island, and static ones
        // are not moved by the solver, so only kinematic bodies can link islands here.
        if (!body->isKinematicObject()) return;
        const int index = body->getWorldArrayIndex();
        // A body that is not in the world has index -1 and links nothing.
        if (index < 0 || index >= static_cast<int>(_kinematicIsland.size())) return;
        int& first = _kinematicIsland[static_cast<size_t>(index)];
        if (first < 0) {
            first = island;
            _touched.push_back(index);
        } else if (const int a = Root(first), b = Root(island); a != b) {
            // The smaller root wins. If islands 0 and 2 share one kinematic body, _parent[2]
            // becomes 0; if 1 and 2 share another, the roots 1 and 0 meet and _parent[1] becomes
            // 0, leaving all three in group 0.
            _parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
        }
    };
    for (int i = 0; i < count; ++i) {
        const Island& island = *islands[i];
        for (int k = 0; k < island.manifoldArray.size(); ++k) {
            meet(island.manifoldArray[k]->getBody0(), i);
            meet(island.manifoldArray[k]->getBody1(), i);
        }
        // A joint can reach a kinematic body that has no contact in the island, so constraints are
        // walked as well.
        for (int k = 0; k < island.constraintArray.size(); ++k) {
            meet(&island.constraintArray[k]->getRigidBodyA(), i);
            meet(&island.constraintArray[k]->getRigidBodyB(), i);
        }
    }
    // Resets just the entries used, so the cost follows the kinematic bodies met and not the size
    // of the table.
    for (int index : _touched) _kinematicIsland[static_cast<size_t>(index)] = -1;
    _touched.clear();
    // A group's root is its first island (the smaller root wins each union), so sorting by
    // root puts the groups in the order of their first island (Bullet hands the largest
    // islands first) and each group's islands in their order.
    _byGroup.clear();
    // With four islands of which 0 and 2 are linked, the sorted pairs are (0,0), (0,2), (1,1),
    // (3,3), and _groupStart becomes 0, 2, 3.
    for (int i = 0; i < count; ++i) _byGroup.emplace_back(Root(i), i);
    std::sort(_byGroup.begin(), _byGroup.end());
    _groupStart.clear();
    for (int k = 0; k < count; ++k)
        if (k == 0 || _byGroup[static_cast<size_t>(k)].first != _byGroup[static_cast<size_t>(k) - 1].first)
            _groupStart.push_back(k);
    const int groups = static_cast<int>(_groupStart.size());
    // An end marker, added after the groups are counted, lets the last group read its end from
    // entry g + 1 like the others.
    _groupStart.push_back(count);
    if (groups > 1) ++_parallelSolves;
    // Groups are handed out one at a time. Islands within a group run one after another on the
    // same worker, so no two threads solve against the same kinematic body at once.
    _pool.ParallelFor(groups, 1, [&](int begin, int end, int worker) {
        btConstraintSolver* solver = _solvers[static_cast<size_t>(worker)].get();
        for (int g = begin; g < end; ++g)
            for (int k = _groupStart[static_cast<size_t>(g)]; k < _groupStart[static_cast<size_t>(g) + 1];
                 ++k)
                btSimulationIslandManagerMt::solveIsland(
                    solver, *islands[_byGroup[static_cast<size_t>(k)].second], params);
    });
}

// Works in two passes: workers each fill their own elements of _boxes, then one loop in index
// order updates the broadphase, whose structure is shared by all bodies.
void ParallelDynamicsWorld::updateAabbs() {
    const int count = m_collisionObjects.size();
    if (_pool.Threads() <= 1 || count < kMinParallelBodies) {
        btDiscreteDynamicsWorldMt::updateAabbs();
        return;
    }
    BT_PROFILE("updateAabbs");
    _boxes.resize(static_cast<size_t>(count));
    const bool continuous = getDispatchInfo().m_useContinuous;
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    // The same box updateSingleAabb computes: the shape's box at the pose, grown by the
    // contact threshold, and for a moving dynamic body also over its interpolation pose.
    _pool.ParallelFor(count, kBodiesPerChunk, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            const btCollisionObject* o = m_collisionObjects[i];
            Box& box = _boxes[static_cast<size_t>(i)];
            // The slot may still hold a box from an earlier step, so the second loop must check
            // this flag before reading min and max.
            box.update = m_forceUpdateAllAabbs || o->isActive();
            if (!box.update) continue;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), box.min, box.max);
            box.min -= margin;
            box.max += margin;
            if (continuous && o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                !o->isStaticOrKinematicObject()) {
                btVector3 min2, max2;
                o->getCollisionShape()->getAabb(o->getInterpolationWorldTransform(), min2, max2);
                // Takes the union per axis: x from 1 to 2 at the pose and from 1.5 to 2.5 at the
                // interpolation pose gives 1 to 2.5, before the margin.
                box.min.setMin(min2 - margin);
                box.max.setMax(max2 + margin);
            }
        }
    });
    for (int i = 0; i < count; ++i) {
        const Box& box = _boxes[static_cast<size_t>(i)];
        if (!box.update) continue;
        btCollisionObject* o = m_collisionObjects[i];
        // The squared diagonal is compared, so the limit is a box 1e6 units across; static objects
        // are exempt and may be larger.
        if (o->isStaticObject() || (box.max - box.min).length2() < btScalar(1e12)) {
            m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), box.min, box.max, m_dispatcher1);
        } else {
            // Bullet's answer to a runaway body: out of the simulation.
            o->setActivationState(DISABLE_SIMULATION);
        }
    }
}

} // namespace eng
