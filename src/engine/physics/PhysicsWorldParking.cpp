// The parking gate: kinematic bodies with no partner in reach leave the broadphase and
// come back when one nears (see PhysicsWorld.h).
#include "engine/physics/PhysicsWorld.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PhysicsWorldMath.h"

namespace eng {
using namespace physics_math;

namespace {

// Extra reach around a parked kinematic body's swept box when looking for partners.
constexpr float kGateMargin = 0.1f;
// Steps a kinematic body stays in the broadphase after its last partner left its reach,
// so bodies hovering at the edge do not enter and leave it every step.
constexpr int64_t kGateHoldSteps = 10;

Aabb Grow(const Aabb& a, float margin) { return {a.min - glm::vec3(margin), a.max + glm::vec3(margin)}; }

} // namespace

bool PhysicsWorld::Impl::CheckRemoteParts(int32_t bi) {
    BodyRec& b = bodies[static_cast<size_t>(bi)];
    if (!b.remoteParts || b.queuedBuild) return false;
    const Pose inverseObject = ReadPose(*b.transform).Inverse();
    for (int32_t ci : b.colliders) {
        const ColliderRec& c = colliders[static_cast<size_t>(ci)];
        const Transform& ct = c.collider->GetTransform();
        if (&ct == b.transform) continue;
        const Pose placement = inverseObject * ReadPose(ct) * Pose{c.offset, {1, 0, 0, 0}};
        if (!SamePose(placement, c.placement) || !SameScale(AbsScale(ct), c.scale)) {
            QueueBuild(bi);
            return true;
        }
    }
    return false;
}

namespace {
// Takes every pair with a body about to be parked out of the pair cache.
struct ParkingPairs final : btOverlapCallback {
    const std::vector<BodyRec>& bodies;
    explicit ParkingPairs(const std::vector<BodyRec>& b) : bodies(b) {}
    bool Parking(const btBroadphaseProxy* proxy) const {
        const int index = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
        return index >= 0 && static_cast<size_t>(index) < bodies.size() &&
               bodies[static_cast<size_t>(index)].parking;
    }
    bool processOverlap(btBroadphasePair& pair) override {
        return Parking(pair.m_pProxy0) || Parking(pair.m_pProxy1);
    }
};
} // namespace

void PhysicsWorld::Impl::ParkAll() {
    if (toPark.size() < 2) {
        for (int32_t bi : toPark) Park(bodies[static_cast<size_t>(bi)]);
        return;
    }
    // One walk over the pairs for all of them; leaving the world then skips its two walks per body.
    for (int32_t bi : toPark) bodies[static_cast<size_t>(bi)].parking = true;
    ParkingPairs pairs(bodies);
    pairCache->processAllOverlappingPairs(&pairs, dispatcher.get());
#ifndef NDEBUG
    // Leaving the world below no longer looks for these pairs: none may be left (Bullet's own
    // clean-up would later read the freed proxies of any left behind).
    const btBroadphasePairArray& left = pairCache->getOverlappingPairArray();
    for (int i = 0; i < left.size(); ++i)
        BS_ASSERT(!pairs.Parking(left[i].m_pProxy0) && !pairs.Parking(left[i].m_pProxy1));
#endif
    pairCache->pairsRemoved = true;
    for (int32_t bi : toPark) Park(bodies[static_cast<size_t>(bi)]);
    pairCache->pairsRemoved = false;
    for (int32_t bi : toPark) bodies[static_cast<size_t>(bi)].parking = false;
}

void PhysicsWorld::Impl::Park(BodyRec& b) {
    if (!Parkable(b)) return;
    // Out of Bullet's world altogether: no broadphase proxy, no per-object pass of its step.
    world->removeRigidBody(static_cast<btRigidBody*>(b.object.get()));
    b.object->forceActivationState(DISABLE_DEACTIVATION); // as in AddToWorld
    b.parked = true;
}

void PhysicsWorld::Impl::Unpark(BodyRec& b) {
    if (!b.parked) return;
    b.parked = false;
    b.layer = static_cast<uint8_t>(b.transform->GetGameObject().GetLayer());
    auto* body = static_cast<btRigidBody*>(b.object.get());
    // From the last step's pose to this step's: Bullet takes the sweep as its velocity.
    body->setWorldTransform(b.previous.ToBt());
    body->setInterpolationWorldTransform(b.previous.ToBt());
    b.motion->target = b.current.ToBt();
    world->addRigidBody(body, static_cast<int>(LayerBit(b)), static_cast<int>(LayerMask(b)));
    body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::Gate(float dt) {
    PROFILE_SCOPE("Physics.Gate");
    Aabb bounds{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
    gate.Clear();
    gateBodies.clear();
    uint32_t interest = 0; // layers a gated body could meet
    for (int32_t bi : lists[kKinematic]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        b.gateEntry = -1;
        const bool centred = b.boundCentre == glm::vec3(0.0f);
        const glm::vec3 now =
            centred ? b.current.position : b.current.position + b.current.rotation * b.boundCentre;
        const glm::vec3 before =
            centred ? b.previous.position : b.previous.position + b.previous.rotation * b.boundCentre;
        const Aabb box{glm::min(now, before) - glm::vec3(b.boundRadius),
                       glm::max(now, before) + glm::vec3(b.boundRadius)};
        bounds = Union(bounds, box);
        if (parking && b.collides) {
            b.gateEntry =
                gate.Add(Grow(box, kGateMargin), b.layer, LayerMask(b), true, static_cast<uint32_t>(bi) + 1);
            gateBodies.push_back(bi);
            interest |= LayerMask(b);
        }
    }
    for (int32_t bi : lists[kDynamic]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        const auto* body = static_cast<const btRigidBody*>(b.object.get());
        if (!b.boxValid || body->isActive()) {
            const Aabb box = ShapeBox(*b.shape, body->getWorldTransform());
            const glm::vec3 travel = ToGlm(body->getLinearVelocity()) * dt;
            b.box = Union(box, Aabb{box.min + travel, box.max + travel});
            b.boxValid = true;
        }
        bounds = Union(bounds, b.box);
        b.gateEntry = -1;
        if (b.collides && (interest & (1u << b.layer)))
            b.gateEntry = gate.Add(Grow(b.box, kGateMargin), b.layer, LayerMask(b), false,
                                   static_cast<uint32_t>(bi) + 1);
        if (b.gateEntry >= 0) gateBodies.push_back(bi);
    }
    for (int32_t bi : lists[kFixed]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        bounds = Union(bounds, b.box);
        b.gateEntry = -1;
        // Static colliders never report touching a kinematic body; static triggers do.
        if (b.collides && b.kind == BodyKind::Trigger && (interest & (1u << b.layer))) {
            const uint32_t group = b.attachedBody >= 0 ? static_cast<uint32_t>(b.attachedBody) + 1 : 0;
            b.gateEntry = gate.Add(Grow(b.box, kGateMargin), b.layer, LayerMask(b), false, group);
            gateBodies.push_back(bi);
        }
    }
    sceneBounds = bounds;
    sceneBoundsValid = bounds.min.x <= bounds.max.x;
    if (parking && !lists[kKinematic].empty()) gate.Solve(&WorkerPool::Shared());

    int active = 0, parked = 0;
    toPark.clear();
    for (int32_t bi : lists[kKinematic]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        bool wantParked = true;
        if (!parking || b.jointsInEffect > 0) {
            wantParked = !b.collides && b.jointsInEffect == 0;
        } else if (b.gateEntry >= 0) {
            if (gate.IsNear(b.gateEntry)) b.activeUntil = step + kGateHoldSteps;
            wantParked = step > b.activeUntil;
        }
        if (wantParked) {
            if (Parkable(b)) toPark.push_back(bi);
            ++parked;
        } else {
            Unpark(b);
            b.motion->target = b.current.ToBt();
            ++active;
        }
    }
    ParkAll();
    UpdateKinematicPairs();
    owner._stats.kinematicActive = active;
    owner._stats.kinematicParked = parked;
    owner._stats.kinematicPairs = static_cast<int>(kinematicPairs.size());
}

} // namespace eng
