// Kinematic pairs: the contacts of parked kinematic bodies with their partners, tested
// outside the broadphase.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/Profile.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PhysicsWorldMath.h"

namespace eng {
using namespace physics_math;

void PhysicsWorld::Impl::FreePair(KinematicPair& p) {
    if (!p.algorithm) return;
    // Frees its manifold too.
    p.algorithm->~btCollisionAlgorithm();
    dispatcher->freeCollisionAlgorithm(p.algorithm);
    p.algorithm = nullptr;
}

void PhysicsWorld::Impl::DropKinematicPairs(int32_t body) {
    bodies[static_cast<size_t>(body)].paired = false;
    auto kept = kinematicPairs.begin();
    for (KinematicPair& p : kinematicPairs) {
        if (p.a == body || p.b == body)
            FreePair(p);
        else
            *kept++ = p;
    }
    kinematicPairs.erase(kept, kinematicPairs.end());
}

void PhysicsWorld::Impl::DropAllKinematicPairs() {
    for (KinematicPair& p : kinematicPairs) {
        FreePair(p);
        bodies[static_cast<size_t>(p.a)].paired = bodies[static_cast<size_t>(p.b)].paired = false;
    }
    kinematicPairs.clear();
}

void PhysicsWorld::Impl::UpdateKinematicPairs() {
    nextPairs.clear();
    if (parking) {
        for (const auto& [ea, eb] : gate.GatedPairs()) {
            const int32_t a = gateBodies[static_cast<size_t>(ea)];
            const int32_t b = gateBodies[static_cast<size_t>(eb)];
            const BodyRec& ra = bodies[static_cast<size_t>(a)];
            const BodyRec& rb = bodies[static_cast<size_t>(b)];
            if (!ra.inWorld || !rb.inWorld || !PairAllowed(a, b)) continue;
            // As Bullet's dispatcher: bodies a joint keeps from colliding are no pair.
            if (!ra.object->checkCollideWith(rb.object.get()) ||
                !rb.object->checkCollideWith(ra.object.get()))
                continue;
            nextPairs.push_back({std::min(a, b), std::max(a, b), nullptr});
        }
        std::sort(nextPairs.begin(), nextPairs.end());
    }
    // Both lists are sorted: a pair in both keeps its algorithm (and its manifold's points).
    size_t i = 0;
    for (KinematicPair& next : nextPairs) {
        for (; i < kinematicPairs.size() && kinematicPairs[i] < next; ++i) FreePair(kinematicPairs[i]);
        if (i < kinematicPairs.size() && !(next < kinematicPairs[i]))
            next.algorithm = kinematicPairs[i++].algorithm;
    }
    for (; i < kinematicPairs.size(); ++i) FreePair(kinematicPairs[i]);
    for (const KinematicPair& p : kinematicPairs)
        bodies[static_cast<size_t>(p.a)].paired = bodies[static_cast<size_t>(p.b)].paired = false;
    kinematicPairs.swap(nextPairs);
    for (const KinematicPair& p : kinematicPairs)
        bodies[static_cast<size_t>(p.a)].paired = bodies[static_cast<size_t>(p.b)].paired = true;
}

void PhysicsWorld::Impl::TestKinematicPairs() {
    if (kinematicPairs.empty()) return;
    PROFILE_SCOPE("Physics.KinematicPairs");
    // The poses they move to in this step (Bullet gives its own kinematic bodies the same).
    for (const KinematicPair& p : kinematicPairs)
        for (const int32_t bi : {p.a, p.b}) {
            BodyRec& b = bodies[static_cast<size_t>(bi)];
            b.object->setWorldTransform(b.current.ToBt());
        }
    const btDispatcherInfo& info = world->getDispatchInfo();
    dispatcher->RunTests(static_cast<int>(kinematicPairs.size()), [&](int i) {
        KinematicPair& p = kinematicPairs[static_cast<size_t>(i)];
        const btCollisionObject* oa = bodies[static_cast<size_t>(p.a)].object.get();
        const btCollisionObject* ob = bodies[static_cast<size_t>(p.b)].object.get();
        // Bullet keeps a pair while the two boxes of this step overlap, widened by the contact
        // breaking threshold; past that its manifold goes (a fist swept right through a bone
        // must not keep the points of the other side as a deep touch).
        btVector3 minA, maxA, minB, maxB;
        oa->getCollisionShape()->getAabb(oa->getWorldTransform(), minA, maxA);
        ob->getCollisionShape()->getAabb(ob->getWorldTransform(), minB, maxB);
        const btVector3 widen(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
        if (!TestAabbAgainstAabb2(minA - widen, maxA + widen, minB - widen, maxB + widen)) {
            FreePair(p);
            return;
        }
        const btCollisionObjectWrapper wa(nullptr, oa->getCollisionShape(), oa, oa->getWorldTransform(), -1,
                                          -1);
        const btCollisionObjectWrapper wb(nullptr, ob->getCollisionShape(), ob, ob->getWorldTransform(), -1,
                                          -1);
        if (!p.algorithm)
            p.algorithm = dispatcher->findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!p.algorithm) return;
        btManifoldResult result(&wa, &wb);
        p.algorithm->processCollision(&wa, &wb, info, &result);
    });
}

} // namespace eng
