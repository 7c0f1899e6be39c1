#pragma once
// Bullet's dynamics world with two parts of its step on the engine's worker pool, so that
// the step's result does not depend on the thread count:
//  - the bounding boxes of the moving bodies, computed at the start of each step's collision
//    detection; the broadphase takes them in the body order one thread would have used (on
//    one thread it is Bullet's own pass);
//  - the constraint solver's islands. Islands that touch a common kinematic body are solved
//    together, one after the other by one solver: Bullet's solver, built without its own
//    threading, notes its work on the kinematic bodies it meets. Every island is solved by a
//    sequential-impulse solver of its own worker, on one thread as on many.
#include <memory>
#include <utility>
#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <btBulletDynamicsCommon.h>

namespace eng {

class WorkerPool;

class ParallelDynamicsWorld final : public btDiscreteDynamicsWorldMt {
public:
    static constexpr int kMinParallelBodies = 512;
    static constexpr int kBodiesPerChunk = 128;

    ParallelDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                          btConstraintSolverPoolMt* solverPool, btConstraintSolver* constraintSolver,
                          btCollisionConfiguration* configuration, WorkerPool& pool);

    void updateAabbs() override;
    // Steps so far whose islands were solved on more than one thread.
    int64_t ParallelSolves() const { return _parallelSolves; }

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    using Island = btSimulationIslandManagerMt::Island;
    static void DispatchIslands(btAlignedObjectArray<Island*>* islands,
                                const btSimulationIslandManagerMt::SolverParams& params);
    void SolveIslands(btAlignedObjectArray<Island*>& islands,
                      const btSimulationIslandManagerMt::SolverParams& params);
    int Root(int island);

    struct Box {
        btVector3 min, max;
        bool update;
    };
    WorkerPool& _pool;
    std::vector<Box> _boxes;
    // One solver per worker; each pass's islands in groups (a group's islands share kinematic
    // bodies), kept with their capacity.
    std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> _solvers;
    std::vector<int> _parent;                  // union-find over the step's islands
    std::vector<int> _kinematicIsland;         // by world array index: the island that met it first
    std::vector<int> _touched;                 // the entries of _kinematicIsland to clear again
    std::vector<std::pair<int, int>> _byGroup; // (group's root, island), in solving order
    std::vector<int> _groupStart;              // where each group starts in _byGroup, and the end
    int64_t _parallelSolves = 0;
};

} // namespace eng
