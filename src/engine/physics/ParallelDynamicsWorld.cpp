#include "engine/physics/ParallelDynamicsWorld.h"

#include "engine/core/WorkerPool.h"

namespace eng {

ParallelDynamicsWorld::ParallelDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                             btConstraintSolverPoolMt* solverPool, btConstraintSolver* constraintSolver,
                                             btCollisionConfiguration* configuration, WorkerPool& pool)
    : btDiscreteDynamicsWorldMt(dispatcher, broadphase, solverPool, constraintSolver, configuration), _pool(pool) {}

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
            box.update = m_forceUpdateAllAabbs || o->isActive();
            if (!box.update) continue;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), box.min, box.max);
            box.min -= margin;
            box.max += margin;
            if (continuous && o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject()) {
                btVector3 min2, max2;
                o->getCollisionShape()->getAabb(o->getInterpolationWorldTransform(), min2, max2);
                box.min.setMin(min2 - margin);
                box.max.setMax(max2 + margin);
            }
        }
    });
    for (int i = 0; i < count; ++i) {
        const Box& box = _boxes[static_cast<size_t>(i)];
        if (!box.update) continue;
        btCollisionObject* o = m_collisionObjects[i];
        if (o->isStaticObject() || (box.max - box.min).length2() < btScalar(1e12)) {
            m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), box.min, box.max, m_dispatcher1);
        } else {
            // Bullet's answer to a runaway body: out of the simulation.
            o->setActivationState(DISABLE_SIMULATION);
        }
    }
}

} // namespace eng
