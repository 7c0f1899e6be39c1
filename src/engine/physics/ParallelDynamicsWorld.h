#pragma once
// Bullet's dynamics world with the bounding boxes of the moving bodies computed on the
// engine's worker pool at the start of each step's collision detection; the broadphase
// takes them in the body order one thread would have used, so the step's result does not
// depend on the thread count. On one thread it is Bullet's own pass.
#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <btBulletDynamicsCommon.h>

namespace eng {

class WorkerPool;

class ParallelDynamicsWorld final : public btDiscreteDynamicsWorldMt {
public:
    static constexpr int kMinParallelBodies = 512;
    static constexpr int kBodiesPerChunk = 128;

    ParallelDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolverPoolMt* solverPool,
                          btConstraintSolver* constraintSolver, btCollisionConfiguration* configuration, WorkerPool& pool);

    void updateAabbs() override;

private:
    struct Box {
        btVector3 min, max;
        bool update;
    };
    WorkerPool& _pool;
    std::vector<Box> _boxes;
};

} // namespace eng
