// The physics world: records for bodies, colliders and joints, the step pipeline described
// in PhysicsWorld.h, and contact reporting.
//
// Sections: registry · set-up · records · picking up changes · building · joints ·
// the step · contacts · component entry points.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btThreads.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/ParallelDispatcher.h"
#include "engine/physics/ParallelDynamicsWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

// Extra reach around a parked kinematic body's swept box when looking for partners.
constexpr float kGateMargin = 0.1f;
// Steps a kinematic body stays in the broadphase after its last partner left its reach,
// so bodies hovering at the edge do not enter and leave it every step.
constexpr int64_t kGateHoldSteps = 10;
// Bullet's sleep thresholds (m/s and rad/s under which a body counts as resting).
constexpr float kLinearSleep = 0.2f;
constexpr float kAngularSleep = 0.3f;
constexpr float kMinMass = 1e-3f;
// A parked body's colliders are checked for changes one step in this many.
constexpr int64_t kParkedPollPeriod = 16;
// How many bodies ahead the kinematic pass asks for their transforms.
constexpr size_t kPrefetchAhead = 8;

// ---------------------------------------------------------------- registry

struct RegistryEntry {
    World* world;
    uint64_t worldSerial;
    std::unique_ptr<PhysicsWorld> physics;
};

std::vector<RegistryEntry>& Registry() {
    static std::vector<RegistryEntry> entries;
    return entries;
}

// Worlds whose simulation has been shut down: nothing may create a new one for them.
std::vector<uint64_t>& ShutDownWorlds() {
    static std::vector<uint64_t> serials;
    return serials;
}

uint64_t g_nextSerial = 0;

btScalar AverageCombine(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

bool SamePose(const Pose& a, const Pose& b) {
    const glm::vec3 d = a.position - b.position;
    return glm::dot(d, d) < 1e-12f && std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

Pose ReadPose(const Transform& t) { return {t.GetPosition(), glm::normalize(t.GetRotation())}; }

glm::vec3 AbsScale(const Transform& t) { return glm::abs(t.GetLossyScale()); }

// Each axis of b within `relative` of a's (relative to at least 1).
bool SameScale(const glm::vec3& a, const glm::vec3& b, float relative = 1e-5f) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= relative * std::max(1.0f, a.x) && d.y <= relative * std::max(1.0f, a.y) &&
           d.z <= relative * std::max(1.0f, a.z);
}

// SameScale on squared scales (twice the relative error). Those read from a turning parent's
// matrix wander in their last bits from step to step, which is no change of the collider's size.
bool SameScaleSq(const glm::vec3& a, const glm::vec3& b) { return SameScale(a, b, 2e-5f); }

glm::vec3 ColumnScaleSq(const glm::mat4& m) {
    return {glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
            glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))};
}

// The squared world scale of a transform as its parent's matrix and its own local scale give it.
glm::vec3 ScaleSq(const Transform& t) {
    const glm::vec3 parent =
        t.GetParent() ? ColumnScaleSq(t.GetParent()->LocalToWorldMatrix()) : glm::vec3(1.0f);
    const glm::vec3 local = t.GetLocalScale();
    return parent * local * local;
}

// The angular velocity turning `from` into `to` over dt seconds.
glm::vec3 AngularVelocity(const glm::quat& from, const glm::quat& to, float dt) {
    glm::quat d = to * glm::inverse(from);
    if (d.w < 0) d = -d;
    const glm::vec3 v(d.x, d.y, d.z);
    const float s = glm::length(v);
    if (s < 1e-9f || dt <= 0) return glm::vec3(0.0f);
    return v / s * (2.0f * std::atan2(s, d.w) / dt);
}

int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->GetParent(); p; p = p->GetParent()) ++depth;
    return depth;
}

// The rotation whose first column is `primary` and whose second is `secondary` made
// perpendicular to it (any perpendicular when the two are parallel).
glm::quat BasisXY(glm::vec3 primary, glm::vec3 secondary) {
    if (glm::dot(primary, primary) < 1e-12f) primary = glm::vec3(1, 0, 0);
    primary = glm::normalize(primary);
    secondary -= primary * glm::dot(primary, secondary);
    if (glm::dot(secondary, secondary) < 1e-10f) {
        secondary = std::abs(primary.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        secondary = glm::normalize(secondary - primary * glm::dot(primary, secondary));
    }
    secondary = glm::normalize(secondary);
    const glm::vec3 third = glm::cross(primary, secondary);
    return glm::normalize(glm::quat_cast(glm::mat3(primary, secondary, third)));
}

Aabb ShapeBox(const btCollisionShape& shape, const btTransform& t) {
    btVector3 lo, hi;
    shape.getAabb(t, lo, hi);
    return {ToGlm(lo), ToGlm(hi)};
}

Aabb Union(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

Aabb Grow(const Aabb& a, float margin) { return {a.min - glm::vec3(margin), a.max + glm::vec3(margin)}; }

// Collects the proxies whose boxes overlap a volume, from both trees of the broadphase.
struct ProxyCollector : btDbvt::ICollide {
    std::vector<btBroadphaseProxy*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override {
        out->push_back(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

float Damping(float perSecond) { return 1.0f - std::exp(-std::max(0.0f, perSecond)); }

} // namespace

// ---------------------------------------------------------------- PairSet

void PairSet::Clear() {
    if (++_stamp == 0) {
        std::fill(_slots.begin(), _slots.end(), Slot{});
        _stamp = 1;
    }
    _count = 0;
}

bool PairSet::Insert(uint64_t key) {
    if (static_cast<size_t>(_count + 1) * 2 > _slots.size()) Grow();
    const size_t mask = _slots.size() - 1;
    for (size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;; i = (i + 1) & mask) {
        Slot& s = _slots[i];
        if (s.stamp != _stamp) {
            s.key = key;
            s.stamp = _stamp;
            ++_count;
            return true;
        }
        if (s.key == key) return false;
    }
}

bool PairSet::Contains(uint64_t key) const {
    const size_t mask = _slots.size() - 1;
    for (size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;; i = (i + 1) & mask) {
        const Slot& s = _slots[i];
        if (s.stamp != _stamp) return false;
        if (s.key == key) return true;
    }
}

void PairSet::Grow() {
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(old.size() * 2, Slot{});
    const uint32_t stamp = _stamp;
    _stamp = 1;
    _count = 0;
    for (const Slot& s : old)
        if (s.stamp == stamp) Insert(s.key);
}

void PairSet::Swap(PairSet& other) {
    _slots.swap(other._slots);
    std::swap(_stamp, other._stamp);
    std::swap(_count, other._count);
}

// Skips the narrow phase of pairs the filter would refuse now (a layer or a kinematic
// switch since the pair was made), so no stale pair pushes or reports anything.
void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                          const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Bullet tests no pair of two sleepers (a settled corpse on the ground): skipped before
    // the records are read.
    if (!a->isActive() && !b->isActive()) return;
    const auto* impl = static_cast<const PhysicsWorld::Impl*>(a->getUserPointer());
    if (!impl || impl != b->getUserPointer() || !impl->PairAllowed(a->getUserIndex(), b->getUserIndex()))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return !_impl.OwnPair(a->getUserIndex(), b->getUserIndex()) &&
           _impl.PairAllowed(a->getUserIndex(), b->getUserIndex());
}

// ---------------------------------------------------------------- set-up

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    // Bullet here is single-threaded; the Mt world still runs (on this thread) and avoids
    // the plain world's per-island scan over all constraints, which many ragdolls make slow.
    static const bool schedulerSet = [] {
        btSetTaskScheduler(btGetSequentialTaskScheduler());
#ifdef BS_PROFILE
        // Bullet's own regions go into the profile table beside ours.
        btSetCustomEnterProfileZoneFunc(&ProfileEnter);
        btSetCustomLeaveProfileZoneFunc(&ProfileLeave);
#endif
        gCalculateCombinedRestitutionCallback = &AverageCombine;
        return true;
    }();
    (void)schedulerSet;

    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16384;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<ParallelDispatcher>(configuration.get(), WorkerPool::Shared());
    dispatcher->setNearCallback(&FilteredNearCallback);
    pairCache = std::make_unique<ParkingPairCache>();
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    // Most proxies move every step: one pass over the whole tree in the broadphase's collide
    // finds their new pairs for less than a query from the root for each moved proxy.
    broadphase->m_deferedcollide = true;
    filter = std::make_unique<BroadphaseFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solverPool = std::make_unique<btConstraintSolverPoolMt>(1);
    solver = std::make_unique<btSequentialImpulseConstraintSolverMt>();
    world = std::make_unique<ParallelDynamicsWorld>(dispatcher.get(), broadphase.get(), solverPool.get(),
                                                    solver.get(), configuration.get(), WorkerPool::Shared());
    world->setForceUpdateAllAabbs(false);
    world->setGravity(btVector3(0, 0, 0)); // every body gets its own gravity (see ApplyRigidbodyFields)
    world->getSolverInfo().m_numIterations = 10;
    ApplySettings();
}

PhysicsWorld::Impl::~Impl() {
    for (JointRec& j : joints) DestroyConstraint(j);
    for (BodyRec& b : bodies)
        if (b.used) RemoveFromWorld(b);
    for (ColliderRec& c : colliders)
        if (c.collider) {
            c.collider->_slot = -1;
            c.collider->_physics = 0;
        }
    for (BodyRec& b : bodies)
        if (b.rigidbody) {
            b.rigidbody->_slot = -1;
            b.rigidbody->_physics = 0;
        }
    for (JointRec& j : joints)
        if (j.joint) {
            j.joint->_slot = -1;
            j.joint->_physics = 0;
        }
    for (ConstantForce* f : forces) {
        f->_slot = -1;
        f->_physics = 0;
    }
    // Bullet objects go before the world, the world before its parts.
    joints.clear();
    bodies.clear();
    colliders.clear();
    world.reset();
    solver.reset();
    solverPool.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

PhysicsWorld::PhysicsWorld(World& world, uint64_t serial) : _world(&world), _serial(serial) {
    _impl = std::make_unique<Impl>(*this);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    if (!World::HasCurrent()) return nullptr;
    World& world = World::Current();
    for (const RegistryEntry& e : Registry())
        if (e.world == &world && e.worldSerial == world.Serial()) return e.physics.get();
    return nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (PhysicsWorld* existing = Find()) return *existing;
    World& world = World::Current();
    auto& entries = Registry();
    // A World at the address of an ended one: whatever was left of that one goes.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const RegistryEntry& e) { return e.world == &world; }),
                  entries.end());
    const auto& down = ShutDownWorlds();
    BS_ASSERT(std::find(down.begin(), down.end(), world.Serial()) == down.end());
    auto physics = std::unique_ptr<PhysicsWorld>(new PhysicsWorld(world, ++g_nextSerial));
    PhysicsWorld& ref = *physics;
    entries.push_back(RegistryEntry{&world, world.Serial(), std::move(physics)});
    world.AddSystem(ref);
    return ref;
}

PhysicsWorld* PhysicsWorld::Resolve(uint64_t serial) {
    if (serial == 0) return nullptr;
    for (const RegistryEntry& e : Registry())
        if (e.physics->_serial == serial) return e.physics.get();
    return nullptr;
}

void PhysicsWorld::Shutdown() {
    _world->RemoveSystem(*this);
    ShutDownWorlds().push_back(_world->Serial());
    auto& entries = Registry();
    auto it = std::find_if(entries.begin(), entries.end(),
                           [this](const RegistryEntry& e) { return e.physics.get() == this; });
    if (it == entries.end()) return;
    std::unique_ptr<PhysicsWorld> self = std::move(it->physics);
    entries.erase(it);
    // `self` deletes this simulation on return; nothing below may touch members.
}

void PhysicsWorld::SetKinematicParking(bool enabled) {
    Impl& m = *_impl;
    if (m.parking == enabled) return;
    m.parking = enabled;
    // Pairs of kinematic bodies move between Bullet's broadphase and the world's own tests.
    if (!enabled) m.DropAllKinematicPairs();
    for (int32_t bi : m.lists[Impl::kKinematic]) m.Refilter(m.bodies[static_cast<size_t>(bi)]);
}
bool PhysicsWorld::KinematicParking() const { return _impl->parking; }

// ---------------------------------------------------------------- records

int32_t PhysicsWorld::Impl::NewBody(BodyKind kind, Transform& transform) {
    int32_t slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<int32_t>(bodies.size());
        bodies.emplace_back();
    }
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    b = BodyRec{};
    b.used = true;
    b.kind = kind;
    b.transform = &transform;
    b.layer = transform.GetGameObject().GetLayer();
    QueueBuild(slot);
    return slot;
}

void PhysicsWorld::Impl::FreeBody(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    for (int32_t ji : b.joints) {
        JointRec& j = joints[static_cast<size_t>(ji)];
        DestroyConstraint(j);
        if (j.bodyA == slot) j.bodyA = -1;
        if (j.bodyB == slot) j.bodyB = -1;
        QueueJoint(ji);
    }
    RemoveFromWorld(b);
    ListRemove(slot);
    b = BodyRec{};
    freeBodies.push_back(slot);
}

void PhysicsWorld::Impl::ListAdd(int32_t slot, List list) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (b.list == list) return;
    ListRemove(slot);
    b.list = list;
    b.listPos = static_cast<int32_t>(lists[list].size());
    lists[list].push_back(slot);
}

void PhysicsWorld::Impl::ListRemove(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (b.list < 0) return;
    auto& list = lists[b.list];
    const int32_t last = list.back();
    list[static_cast<size_t>(b.listPos)] = last;
    bodies[static_cast<size_t>(last)].listPos = b.listPos;
    list.pop_back();
    b.list = -1;
    b.listPos = -1;
}

void PhysicsWorld::Impl::ComputeBounds(BodyRec& b) {
    const Aabb local = ShapeBox(*b.shape, btTransform::getIdentity());
    b.boundCentre = (local.min + local.max) * 0.5f;
    b.boundRadius = glm::length(local.max - local.min) * 0.5f;
    b.box = ShapeBox(*b.shape, b.current.ToBt());
    b.boxValid = true;
    sceneBounds = sceneBoundsValid ? Union(sceneBounds, b.box) : b.box;
    sceneBoundsValid = true;
}

BodyRec* PhysicsWorld::Impl::BodyOf(const Rigidbody& body) {
    if (body._physics != owner._serial || body._slot < 0) return nullptr;
    BodyRec& b = bodies[static_cast<size_t>(body._slot)];
    return b.used && b.rigidbody == &body ? &b : nullptr;
}

const BodyRec* PhysicsWorld::Impl::BodyOf(const Rigidbody& body) const {
    return const_cast<Impl*>(this)->BodyOf(body);
}

MotionClass PhysicsWorld::Impl::ClassOf(const BodyRec& b) const {
    switch (b.kind) {
        case BodyKind::Dynamic:
            return MotionClass::Dynamic;
        case BodyKind::Kinematic:
            return MotionClass::Kinematic;
        case BodyKind::Trigger:
            if (b.attachedBody >= 0) return ClassOf(bodies[static_cast<size_t>(b.attachedBody)]);
            return MotionClass::Static;
        case BodyKind::Static:
            break;
    }
    return MotionClass::Static;
}

bool PhysicsWorld::Impl::PairAllowed(int32_t ia, int32_t ib) const {
    if (ia < 0 || ib < 0 || ia == ib) return false;
    const BodyRec& a = bodies[static_cast<size_t>(ia)];
    const BodyRec& b = bodies[static_cast<size_t>(ib)];
    if (!a.collides || !b.collides) return false;
    if (!(matrix[a.layer] & (1u << b.layer))) return false;
    const bool trigger = a.kind == BodyKind::Trigger || b.kind == BodyKind::Trigger;
    if (trigger) {
        const int32_t ra = a.kind == BodyKind::Trigger ? a.attachedBody : ia;
        const int32_t rb = b.kind == BodyKind::Trigger ? b.attachedBody : ib;
        if (ra >= 0 && ra == rb) return false; // a trigger and its own body
    }
    const MotionClass ca = ClassOf(a);
    const MotionClass cb = ClassOf(b);
    if (ca == MotionClass::Dynamic || cb == MotionClass::Dynamic) return true;
    if (ca == MotionClass::Kinematic && cb == MotionClass::Kinematic) return true;
    // Static against static or kinematic: only triggers report anything.
    return trigger && !(ca == MotionClass::Static && cb == MotionClass::Static);
}

int32_t PhysicsWorld::Impl::ColliderAt(const BodyRec& b, int index) const {
    if (b.kind == BodyKind::Static || b.kind == BodyKind::Trigger) return b.ownCollider;
    if (b.colliders.empty()) return -1;
    if (b.colliders.size() == 1) return b.colliders[0];
    if (index < 0 || index >= static_cast<int>(b.colliders.size())) return -1;
    return b.colliders[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- picking up changes

void PhysicsWorld::Impl::QueueBuild(int32_t body) {
    BodyRec& b = bodies[static_cast<size_t>(body)];
    if (b.queuedBuild) return;
    b.queuedBuild = true;
    buildQueue.push_back(body);
}

void PhysicsWorld::Impl::QueueRefilter(int32_t body) {
    BodyRec& b = bodies[static_cast<size_t>(body)];
    if (b.queuedRefilter) return;
    b.queuedRefilter = true;
    refilterQueue.push_back(body);
}

void PhysicsWorld::Impl::QueueJoint(int32_t joint) {
    JointRec& j = joints[static_cast<size_t>(joint)];
    if (j.queued || !j.joint) return;
    j.queued = true;
    jointQueue.push_back(joint);
}

void PhysicsWorld::Impl::ApplySettings() {
    settingsVersion = Physics::SettingsVersion();
    gravity = Physics::GetGravity();
    bool matrixChanged = false;
    for (int i = 0; i < 32; ++i) {
        const uint32_t row = Physics::GetLayerCollisionMask(i);
        matrixChanged |= row != matrix[i];
        matrix[i] = row;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(bodies.size()); ++i) {
        BodyRec& b = bodies[static_cast<size_t>(i)];
        if (!b.used || !b.inWorld) continue;
        if (matrixChanged) QueueRefilter(i);
        if (b.kind == BodyKind::Dynamic) {
            auto* body = static_cast<btRigidBody*>(b.object.get());
            body->setGravity(b.rigidbody->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
            body->activate(true);
        }
    }
}

void PhysicsWorld::Impl::Flush() {
    if (settingsVersion != Physics::SettingsVersion()) ApplySettings();
    // Owners first (they decide which bodies need building), then bodies, then what
    // depends on the bodies.
    for (size_t i = 0; i < resolveQueue.size(); ++i) {
        const int32_t c = resolveQueue[i];
        ColliderRec& rec = colliders[static_cast<size_t>(c)];
        if (!rec.collider || !rec.queuedResolve) continue;
        rec.queuedResolve = false;
        Resolve(c);
    }
    resolveQueue.clear();
    bool built = false;
    for (size_t i = 0; i < buildQueue.size(); ++i) {
        const int32_t bi = buildQueue[i];
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        if (!b.used || !b.queuedBuild) continue;
        b.queuedBuild = false;
        Build(bi);
        built = true;
        ++builds;
    }
    buildQueue.clear();
    retiredShapes.clear();
    retiredMeshes.clear();
    if (built) {
        for (int32_t ji : waitingJoints) QueueJoint(ji);
        waitingJoints.clear();
    }
    for (size_t i = 0; i < refilterQueue.size(); ++i) {
        BodyRec& b = bodies[static_cast<size_t>(refilterQueue[i])];
        if (!b.used || !b.queuedRefilter) continue;
        b.queuedRefilter = false;
        Refilter(b);
    }
    refilterQueue.clear();
    std::vector<int32_t> pending;
    pending.swap(jointQueue);
    for (int32_t ji : pending) {
        JointRec& j = joints[static_cast<size_t>(ji)];
        if (!j.joint || !j.queued) continue;
        j.queued = false;
        BuildJoint(ji);
    }
}

bool PhysicsWorld::Impl::PollColliders(int32_t bi) {
    BodyRec& b = bodies[static_cast<size_t>(bi)];
    // A parked body's colliders are looked at in turn, one step in kParkedPollPeriod: nothing
    // collides with it meanwhile, and the step after it wakes sees any change.
    if (b.parked && (bi + step) % kParkedPollPeriod != 0) return false;
    const int32_t* parts = b.ownCollider >= 0 ? &b.ownCollider : b.colliders.data();
    const size_t count = b.ownCollider >= 0 ? 1 : b.colliders.size();
    for (size_t i = 0; i < count; ++i) {
        ColliderRec& c = colliders[static_cast<size_t>(parts[i])];
        const Collider& col = *c.collider;
        if (col.isTrigger != c.isTrigger) {
            if (!c.queuedResolve) {
                c.queuedResolve = true;
                resolveQueue.push_back(parts[i]);
            }
            return true;
        }
        if (col.friction != c.friction || col.bounciness != c.bounciness ||
            !(col.GetGeometry() == c.geometry)) {
            QueueBuild(bi);
            return true;
        }
    }
    return false;
}

bool PhysicsWorld::Impl::PollRigidbody(int32_t bi) {
    BodyRec& b = bodies[static_cast<size_t>(bi)];
    if (b.queuedBuild) return false;
    // A parked body's layer is looked at in turn, like its colliders, and when it wakes.
    if (!b.parked || (bi + step) % kParkedPollPeriod == 0) {
        const int layer = b.transform->GetGameObject().GetLayer();
        if (layer != b.layer) {
            b.layer = static_cast<uint8_t>(layer);
            QueueRefilter(bi);
        }
    }
    // isKinematic and detectCollisions announce themselves (SettingChanged); the other
    // fields only shape a dynamic body, and a switch to dynamic reads them all.
    if (b.kind != BodyKind::Dynamic) return true;
    const Rigidbody& rb = *b.rigidbody;
    const RigidbodyShadow& s = b.shadow;
    if (rb.mass != s.mass || rb.drag != s.drag || rb.angularDrag != s.angularDrag ||
        rb.useGravity != s.useGravity || static_cast<uint32_t>(rb.constraints) != s.constraints ||
        static_cast<int>(rb.collisionDetectionMode) != s.detectionMode)
        ApplyRigidbodyFields(b, false);
    return true;
}

int32_t PhysicsWorld::Impl::FindOwnerBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->GetParent()) {
        const GameObject& go = t->GetGameObject();
        for (size_t i = 0; i < go.ComponentCount(); ++i) {
            const auto* rb = dynamic_cast<const Rigidbody*>(&go.GetComponentAt(i));
            if (!rb) continue;
            if (const BodyRec* b = BodyOf(*rb)) return static_cast<int32_t>(b - bodies.data());
        }
    }
    return -1;
}

void PhysicsWorld::Impl::Detach(int32_t ci) {
    ColliderRec& c = colliders[static_cast<size_t>(ci)];
    if (c.body < 0) return;
    const int32_t bi = c.body;
    c.body = -1;
    BodyRec& b = bodies[static_cast<size_t>(bi)];
    if (b.ownCollider == ci) {
        FreeBody(bi);
        return;
    }
    auto& parts = b.colliders;
    parts.erase(std::remove(parts.begin(), parts.end(), ci), parts.end());
    QueueBuild(bi);
}

void PhysicsWorld::Impl::Resolve(int32_t ci) {
    ColliderRec& c = colliders[static_cast<size_t>(ci)];
    Collider& col = *c.collider;
    const int32_t owner = FindOwnerBody(col);
    if (col.isTrigger) {
        if (c.body >= 0 && bodies[static_cast<size_t>(c.body)].kind == BodyKind::Trigger) {
            BodyRec& t = bodies[static_cast<size_t>(c.body)];
            if (t.attachedBody != owner) {
                t.attachedBody = owner;
                QueueRefilter(c.body);
            }
            return;
        }
        Detach(ci);
        const int32_t bi = NewBody(BodyKind::Trigger, col.GetTransform());
        bodies[static_cast<size_t>(bi)].ownCollider = ci;
        bodies[static_cast<size_t>(bi)].attachedBody = owner;
        colliders[static_cast<size_t>(ci)].body = bi;
        return;
    }
    if (owner >= 0) {
        if (c.body == owner) return;
        Detach(ci);
        colliders[static_cast<size_t>(ci)].body = owner;
        bodies[static_cast<size_t>(owner)].colliders.push_back(ci);
        QueueBuild(owner);
        return;
    }
    if (c.body >= 0 && bodies[static_cast<size_t>(c.body)].kind == BodyKind::Static) return;
    Detach(ci);
    const int32_t bi = NewBody(BodyKind::Static, col.GetTransform());
    bodies[static_cast<size_t>(bi)].ownCollider = ci;
    colliders[static_cast<size_t>(ci)].body = bi;
}

// ---------------------------------------------------------------- building

bool PhysicsWorld::Impl::EnsureShape(int32_t ci) {
    ColliderRec& c = colliders[static_cast<size_t>(ci)];
    const Collider& col = *c.collider;
    const glm::vec3 scale = AbsScale(col.GetTransform());
    const BodyRec* owner = c.body >= 0 ? &bodies[static_cast<size_t>(c.body)] : nullptr;
    // Triangles only where Bullet supports them: on static colliders.
    const bool wantHull = owner && owner->rigidbody != nullptr;
    ColliderGeometry g = col.GetGeometry();
    if (c.shape && g == c.geometry && SameScale(scale, c.scale) &&
        (g.type != ColliderGeometry::Type::Mesh || wantHull == c.hull)) {
        c.friction = col.friction;
        c.bounciness = col.bounciness;
        return true;
    }
    if (c.shape) retiredShapes.push_back(std::move(c.shape));
    if (c.meshInterface) retiredMeshes.push_back(std::move(c.meshInterface));
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.geometry = g;
    c.isTrigger = col.isTrigger;
    c.friction = col.friction;
    c.bounciness = col.bounciness;
    c.scale = scale;
    c.hull = false;
    c.offset = g.center * scale;
    switch (g.type) {
        case ColliderGeometry::Type::Box: {
            const glm::vec3 half = glm::max(glm::abs(g.size) * scale * 0.5f, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            c.volume = 8.0f * half.x * half.y * half.z;
            c.shape = std::move(box);
            break;
        }
        case ColliderGeometry::Type::Sphere: {
            const float r = std::max(std::abs(g.radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
            c.shape = std::make_unique<btSphereShape>(r);
            c.volume = 4.18879f * r * r * r;
            break;
        }
        case ColliderGeometry::Type::Capsule: {
            const int axis = std::clamp(g.direction, 0, 2);
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(std::abs(g.radius) * across, 1e-4f);
            const float h = std::max(std::abs(g.height) * scale[axis], 2.0f * r);
            const float cylinder = h - 2.0f * r;
            if (axis == 0)
                c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2)
                c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            c.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
            break;
        }
        case ColliderGeometry::Type::Mesh: {
            c.offset = glm::vec3(0.0f);
            if (!g.mesh || g.mesh->vertices.empty() || g.mesh->indices.size() < 3) return false;
            const CollisionMesh& mesh = *g.mesh;
            if (g.convex || wantHull) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const glm::vec3& v : mesh.vertices) hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                const Aabb box = ShapeBox(*hull, btTransform::getIdentity());
                const glm::vec3 d = box.max - box.min;
                c.volume = std::max(d.x * d.y * d.z, 1e-9f);
                c.shape = std::move(hull);
                c.hull = true;
                break;
            }
            c.meshVertices.reserve(mesh.vertices.size() * 3);
            for (const glm::vec3& v : mesh.vertices) {
                const glm::vec3 s = v * scale;
                c.meshVertices.insert(c.meshVertices.end(), {s.x, s.y, s.z});
            }
            const size_t triangles = mesh.indices.size() / 3;
            c.meshIndices.reserve(triangles * 3);
            for (size_t i = 0; i < triangles * 3; ++i) {
                const uint32_t index = mesh.indices[i];
                if (index >= mesh.vertices.size()) {
                    Log::Error("MeshCollider on '" + col.GetGameObject().GetName() + "': index out of range");
                    c.meshIndices.clear();
                    c.meshVertices.clear();
                    return false;
                }
                c.meshIndices.push_back(static_cast<int>(index));
            }
            c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(triangles), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(mesh.vertices.size()), c.meshVertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
            c.volume = 0.0f;
            break;
        }
    }
    return true;
}

void PhysicsWorld::Impl::AddToWorld(BodyRec& b) {
    if (b.inWorld || !b.object) return;
    if (b.kind == BodyKind::Kinematic && parking) {
        // Starts parked; the gate brings it in on the step something can reach it. It stays
        // awake as a kinematic body in the world is: the world's own tests of its pairs with
        // other kinematic bodies run Bullet's algorithms, which skip pairs of sleepers.
        b.inWorld = true;
        b.parked = true;
        b.object->forceActivationState(DISABLE_DEACTIVATION);
        for (int32_t ji : b.joints) UpdateJointPresence(joints[static_cast<size_t>(ji)]);
        return;
    }
    const int group = static_cast<int>(LayerBit(b));
    const int mask = static_cast<int>(LayerMask(b));
    if (b.rigidbody)
        world->addRigidBody(static_cast<btRigidBody*>(b.object.get()), group, mask);
    else
        world->addCollisionObject(b.object.get(), group, mask);
    b.inWorld = true;
    for (int32_t ji : b.joints) UpdateJointPresence(joints[static_cast<size_t>(ji)]);
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyRec& b) {
    if (b.paired) DropKinematicPairs(static_cast<int32_t>(&b - bodies.data()));
    if (!b.inWorld) return;
    for (int32_t ji : b.joints) {
        JointRec& j = joints[static_cast<size_t>(ji)];
        if (j.inWorld) SetJointInWorld(j, false);
    }
    if (b.parked)
        ; // not in Bullet's world
    else if (b.rigidbody)
        world->removeRigidBody(static_cast<btRigidBody*>(b.object.get()));
    else
        world->removeCollisionObject(b.object.get());
    b.inWorld = false;
    b.parked = false;
}

void PhysicsWorld::Impl::SetJointInWorld(JointRec& j, bool inWorld) {
    if (j.inWorld == inWorld) return;
    if (inWorld)
        world->addConstraint(j.constraint.get(), !j.joint->enableCollision);
    else
        world->removeConstraint(j.constraint.get());
    j.inWorld = inWorld;
    const int delta = inWorld ? 1 : -1;
    if (j.bodyA >= 0) bodies[static_cast<size_t>(j.bodyA)].jointsInEffect += delta;
    if (j.bodyB >= 0) bodies[static_cast<size_t>(j.bodyB)].jointsInEffect += delta;
}

void PhysicsWorld::Impl::Build(int32_t bi) {
    BodyRec& b = bodies[static_cast<size_t>(bi)];
    RemoveFromWorld(b);
    for (int32_t ji : b.joints) {
        DestroyConstraint(joints[static_cast<size_t>(ji)]);
        QueueJoint(ji);
    }
    const Pose objectPose = ReadPose(*b.transform);
    b.layer = b.transform->GetGameObject().GetLayer();
    b.compound.reset();
    b.shape = nullptr;
    b.comOffset = glm::vec3(0.0f);

    if (!b.rigidbody) {
        // A static collider or a trigger: one collider, placed at its centre.
        ColliderRec& c = colliders[static_cast<size_t>(b.ownCollider)];
        const bool ok = EnsureShape(b.ownCollider);
        b.collides = ok;
        if (ok) {
            b.shape = c.shape.get();
            b.comOffset = c.offset;
        } else {
            b.placeholder = std::make_unique<btSphereShape>(0.05f);
            b.shape = b.placeholder.get();
        }
        if (!b.object) b.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *b.object;
        o.setCollisionShape(b.shape);
        o.setUserIndex(bi);
        o.setUserPointer(this);
        o.setFriction(c.friction);
        o.setRestitution(c.bounciness);
        const Pose pose = objectPose * Pose{b.comOffset, {1, 0, 0, 0}};
        o.setWorldTransform(pose.ToBt());
        o.setInterpolationWorldTransform(pose.ToBt());
        if (b.kind == BodyKind::Trigger) {
            o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
            o.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        b.synced = objectPose;
        b.current = b.previous = pose;
        AddToWorld(b);
        // A static collider counts as asleep, as Bullet's static rigid bodies do: bodies resting
        // on it asleep cost no collision test with it until they wake.
        b.object->forceActivationState(b.kind == BodyKind::Trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        ListAdd(bi, kFixed);
        ComputeBounds(b);
        return;
    }

    // A rigid body: its colliders form one shape in the body frame (the centre of mass).
    Rigidbody& rb = *b.rigidbody;
    // Colliders without a usable shape drop out (in place: a death rebuilds a ragdoll's bodies).
    std::erase_if(b.colliders, [&](int32_t ci) { return !EnsureShape(ci); });
    const std::vector<int32_t>& parts = b.colliders;
    float friction = 0.6f, bounciness = 0.0f;
    if (parts.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.5f);
        b.shape = b.placeholder.get();
    } else {
        const Pose inverseObject = objectPose.Inverse();
        float totalVolume = 0.0f;
        glm::vec3 centroid(0.0f);
        for (int32_t ci : parts) {
            ColliderRec& c = colliders[static_cast<size_t>(ci)];
            c.placement = inverseObject * ReadPose(c.collider->GetTransform()) * Pose{c.offset, {1, 0, 0, 0}};
            const float w = std::max(c.volume, 1e-9f);
            totalVolume += w;
            centroid += c.placement.position * w;
        }
        const ColliderRec& first = colliders[static_cast<size_t>(parts[0])];
        friction = first.friction;
        bounciness = first.bounciness;
        const bool single = parts.size() == 1 && std::abs(first.placement.rotation.w) > 1.0f - 1e-6f;
        if (single) {
            b.comOffset = first.placement.position;
            b.shape = first.shape.get();
        } else {
            b.comOffset = centroid / totalVolume;
            b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
            for (int32_t ci : parts) {
                const ColliderRec& c = colliders[static_cast<size_t>(ci)];
                const Pose local{c.placement.position - b.comOffset, c.placement.rotation};
                b.compound->addChildShape(local.ToBt(), c.shape.get());
            }
            b.shape = b.compound.get();
        }
    }
    b.kind = rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    b.collides = !parts.empty() && rb.detectCollisions;
    const Pose bodyPose = objectPose * Pose{b.comOffset, {1, 0, 0, 0}};
    if (!b.object) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape, btVector3(0, 0, 0));
        info.m_startWorldTransform = bodyPose.ToBt();
        b.object = std::make_unique<btRigidBody>(info);
        b.motion = std::make_unique<KinematicMotionState>();
    }
    auto* body = static_cast<btRigidBody*>(b.object.get());
    body->setCollisionShape(b.shape);
    body->setUserIndex(bi);
    body->setUserPointer(this);
    body->setFriction(friction);
    body->setRestitution(bounciness);
    body->setSleepingThresholds(kLinearSleep, kAngularSleep);
    body->setWorldTransform(bodyPose.ToBt());
    body->setInterpolationWorldTransform(bodyPose.ToBt());
    b.synced = objectPose;
    b.current = b.previous = bodyPose;
    b.boxValid = false;
    b.hasMove = false;
    b.teleport = false;
    b.scaleSq = ScaleSq(*b.transform);
    b.remoteParts = false;
    for (int32_t ci : parts)
        b.remoteParts |= &colliders[static_cast<size_t>(ci)].collider->GetTransform() != b.transform;
    ApplyRigidbodyFields(b, true);
    AddToWorld(b);
    ListAdd(bi, b.kind == BodyKind::Kinematic ? kKinematic : kDynamic);
    ComputeBounds(b);
    if (b.kind == BodyKind::Kinematic) {
        body->setInterpolationWorldTransform(bodyPose.ToBt());
        b.activeUntil = -1;
        if (!b.parked) body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        body->setLinearVelocity(ToBt(rb.velocity));
        body->setAngularVelocity(ToBt(rb.angularVelocity));
        b.shadow.velocity = rb.velocity;
        b.shadow.angularVelocity = rb.angularVelocity;
        b.parked = false;
    }
    for (int32_t ji : b.joints) QueueJoint(ji);
}

void PhysicsWorld::Impl::ApplyRigidbodyFields(BodyRec& b, bool rebuilding) {
    Rigidbody& rb = *b.rigidbody;
    auto* body = static_cast<btRigidBody*>(b.object.get());
    RigidbodyShadow& s = b.shadow;
    const float mass = std::max(rb.mass, kMinMass);
    if (b.kind == BodyKind::Kinematic) {
        body->setCollisionFlags((body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setMotionState(nullptr);
        b.motion->target = body->getWorldTransform();
        body->setMotionState(b.motion.get());
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setGravity(btVector3(0, 0, 0));
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.velocity = s.velocity = glm::vec3(0.0f);
        rb.angularVelocity = s.angularVelocity = glm::vec3(0.0f);
    } else {
        body->setMotionState(nullptr);
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        b.shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        body->setDamping(Damping(rb.drag), Damping(rb.angularDrag));
        const RigidbodyConstraints c = rb.constraints;
        body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                        HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                        HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                         HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                         HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        // Every dynamic body is swept once a step would carry it further than half its
        // thickness, so a limb flung at the ground cannot pass through a thin surface; a
        // Continuous one already from a quarter. Slower bodies pay nothing.
        const Aabb box = ShapeBox(*b.shape, btTransform::getIdentity());
        const glm::vec3 d = box.max - box.min;
        const float smallest = std::max(std::min({d.x, d.y, d.z}), 1e-3f);
        const bool continuous = rb.collisionDetectionMode == CollisionDetectionMode::Continuous;
        body->setCcdMotionThreshold(smallest * (continuous ? 0.25f : 0.5f));
        body->setCcdSweptSphereRadius(smallest * 0.4f);
        if (!rebuilding) body->activate(true);
    }
    s.mass = rb.mass;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.useGravity = rb.useGravity;
    s.isKinematic = rb.isKinematic;
    s.detectCollisions = rb.detectCollisions;
    s.constraints = static_cast<uint32_t>(rb.constraints);
    s.detectionMode = static_cast<int>(rb.collisionDetectionMode);
}

void PhysicsWorld::Impl::Refilter(BodyRec& b) {
    if (!b.inWorld || b.parked) return; // a parked body takes its filter when it comes back
    btBroadphaseProxy* proxy = b.object->getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = static_cast<int>(LayerBit(b));
    proxy->m_collisionFilterMask = static_cast<int>(LayerMask(b));
    // Drop the pairs the new filter refuses and add the ones it now accepts, looking only
    // at the proxies around this one (clearing through the pair cache would visit all pairs).
    auto* dbvtProxy = static_cast<btDbvtProxy*>(proxy);
    scratchProxies.clear();
    ProxyCollector collector;
    collector.out = &scratchProxies;
    const btDbvtVolume volume = dbvtProxy->leaf->volume;
    for (btDbvt& tree : broadphase->m_sets)
        if (tree.m_root) tree.collideTV(tree.m_root, volume, collector);
    btOverlappingPairCache* pairs = broadphase->getOverlappingPairCache();
    for (btBroadphaseProxy* other : scratchProxies) {
        if (other == proxy) continue;
        if (pairs->needsBroadphaseCollision(proxy, other))
            pairs->addOverlappingPair(proxy, other);
        else if (pairs->findPair(proxy, other))
            pairs->removeOverlappingPair(proxy, other, dispatcher.get());
    }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::Impl::DestroyConstraint(JointRec& j) {
    if (!j.constraint) return;
    SetJointInWorld(j, false);
    j.constraint.reset();
}

void PhysicsWorld::Impl::UpdateJointPresence(JointRec& j) {
    if (!j.constraint) return;
    const BodyRec* a = j.bodyA >= 0 ? &bodies[static_cast<size_t>(j.bodyA)] : nullptr;
    const BodyRec* b = j.bodyB >= 0 ? &bodies[static_cast<size_t>(j.bodyB)] : nullptr;
    bool wanted = a && a->inWorld && (j.worldAnchored || (b && b->inWorld));
    wanted = wanted && (a->kind == BodyKind::Dynamic || (b && b->kind == BodyKind::Dynamic));
    SetJointInWorld(j, wanted);
}

void PhysicsWorld::Impl::BuildJoint(int32_t ji) {
    JointRec& j = joints[static_cast<size_t>(ji)];
    DestroyConstraint(j);
    Joint& joint = *j.joint;
    auto unlink = [&](int32_t body) {
        if (body < 0) return;
        auto& list = bodies[static_cast<size_t>(body)].joints;
        list.erase(std::remove(list.begin(), list.end(), ji), list.end());
    };
    unlink(j.bodyA);
    unlink(j.bodyB);
    j.bodyA = j.bodyB = -1;

    const Rigidbody* own = joint.GetComponent<Rigidbody>();
    const BodyRec* a = own ? BodyOf(*own) : nullptr;
    Rigidbody* other = joint.connectedBody.Get();
    const BodyRec* b = other ? BodyOf(*other) : nullptr;
    // Waits until both bodies are simulated (every body build retries waiting joints).
    if (!a || (other && !b) || a == b) {
        waitingJoints.push_back(ji);
        return;
    }
    j.bodyA = static_cast<int32_t>(a - bodies.data());
    j.bodyB = b ? static_cast<int32_t>(b - bodies.data()) : -1;
    j.worldAnchored = b == nullptr;
    bodies[static_cast<size_t>(j.bodyA)].joints.push_back(ji);
    if (j.bodyB >= 0) bodies[static_cast<size_t>(j.bodyB)].joints.push_back(ji);
    const BodyRec& ra = bodies[static_cast<size_t>(j.bodyA)];
    const BodyRec* rbB = j.bodyB >= 0 ? &bodies[static_cast<size_t>(j.bodyB)] : nullptr;

    const auto* character = dynamic_cast<const CharacterJoint*>(&joint);
    const auto* hinge = dynamic_cast<const HingeJoint*>(&joint);
    if (!j.framesReady) {
        const Transform& ta = *ra.transform;
        const Pose poseA = ReadPose(ta);
        const glm::vec3 scaleA = ta.GetLossyScale();
        glm::quat basis;
        if (character) {
            basis = BasisXY(joint.axis, character->swingAxis);
        } else {
            // A hinge turns about the frame's Z axis.
            const glm::quat xy = BasisXY(joint.axis, glm::vec3(0, 1, 0));
            basis = xy * glm::angleAxis(1.5707963f, glm::vec3(0, 1, 0));
        }
        j.frameA = Pose{joint.anchor * scaleA, basis};
        const Pose worldFrame = poseA * j.frameA;
        if (rbB) {
            const Transform& tb = *rbB->transform;
            const Pose poseB = ReadPose(tb);
            j.frameB = poseB.Inverse() * worldFrame;
            const glm::vec3 scaleB = tb.GetLossyScale();
            if (joint.autoConfigureConnectedAnchor) {
                glm::vec3 safe = scaleB;
                for (int i = 0; i < 3; ++i)
                    if (std::abs(safe[i]) < 1e-6f) safe[i] = 1.0f;
                joint.connectedAnchor = j.frameB.position / safe;
            } else {
                j.frameB.position = joint.connectedAnchor * scaleB;
            }
        } else {
            j.frameB = worldFrame;
            if (joint.autoConfigureConnectedAnchor)
                joint.connectedAnchor = worldFrame.position;
            else
                j.frameB.position = joint.connectedAnchor;
        }
        j.framesReady = true;
    }

    Pose frameA = Pose{j.frameA.position - ra.comOffset, j.frameA.rotation};
    Pose frameB = rbB ? Pose{j.frameB.position - rbB->comOffset, j.frameB.rotation} : j.frameB;
    auto* bodyA = static_cast<btRigidBody*>(ra.object.get());
    auto* bodyB = rbB ? static_cast<btRigidBody*>(rbB->object.get()) : nullptr;
    if (character) {
        const float low = glm::radians(std::min(character->lowTwistLimit, character->highTwistLimit));
        const float high = glm::radians(std::max(character->lowTwistLimit, character->highTwistLimit));
        // Bullet's twist range is symmetric: centre it by turning A's frame.
        frameA.rotation = frameA.rotation * glm::angleAxis(-(low + high) * 0.5f, glm::vec3(1, 0, 0));
        std::unique_ptr<btConeTwistConstraint> cone;
        if (bodyB)
            cone = std::make_unique<btConeTwistConstraint>(*bodyA, *bodyB, frameA.ToBt(), frameB.ToBt());
        else
            cone = std::make_unique<btConeTwistConstraint>(*bodyA, frameA.ToBt());
        cone->setLimit(glm::radians(std::max(0.0f, character->swing2Limit)),
                       glm::radians(std::max(0.0f, character->swing1Limit)), (high - low) * 0.5f);
        j.constraint = std::move(cone);
    } else {
        std::unique_ptr<btHingeConstraint> h;
        if (bodyB)
            h = std::make_unique<btHingeConstraint>(*bodyA, *bodyB, frameA.ToBt(), frameB.ToBt(), false);
        else
            h = std::make_unique<btHingeConstraint>(*bodyA, frameA.ToBt(), false);
        if (hinge && hinge->useLimits)
            h->setLimit(glm::radians(std::min(hinge->limits.min, hinge->limits.max)),
                        glm::radians(std::max(hinge->limits.min, hinge->limits.max)));
        j.constraint = std::move(h);
    }
    UpdateJointPresence(j);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::PushVelocity(BodyRec& b) {
    if (b.kind != BodyKind::Dynamic) return;
    Rigidbody& rb = *b.rigidbody;
    const RigidbodyShadow& s = b.shadow;
    // Field changes an impulse must see at once (a body unfrozen just before a push).
    if (rb.mass != s.mass || rb.drag != s.drag || rb.angularDrag != s.angularDrag ||
        rb.useGravity != s.useGravity || static_cast<uint32_t>(rb.constraints) != s.constraints ||
        static_cast<int>(rb.collisionDetectionMode) != s.detectionMode)
        ApplyRigidbodyFields(b, false);
    auto* body = static_cast<btRigidBody*>(b.object.get());
    bool changed = false;
    if (rb.velocity != b.shadow.velocity) {
        body->setLinearVelocity(ToBt(rb.velocity));
        changed = true;
    }
    if (rb.angularVelocity != b.shadow.angularVelocity) {
        body->setAngularVelocity(ToBt(rb.angularVelocity));
        changed = true;
    }
    if (changed) body->activate(true);
}

void PhysicsWorld::Impl::PullVelocity(BodyRec& b) {
    Rigidbody& rb = *b.rigidbody;
    if (b.kind != BodyKind::Dynamic) {
        rb.velocity = b.shadow.velocity = glm::vec3(0.0f);
        rb.angularVelocity = b.shadow.angularVelocity = glm::vec3(0.0f);
        return;
    }
    const auto* body = static_cast<const btRigidBody*>(b.object.get());
    rb.velocity = b.shadow.velocity = ToGlm(body->getLinearVelocity());
    rb.angularVelocity = b.shadow.angularVelocity = ToGlm(body->getAngularVelocity());
}

void PhysicsWorld::Impl::SyncInputs(bool applyForces) {
    bool structural = false;
    for (int32_t bi : lists[kFixed]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        PollRigidbody(bi);
        if (PollColliders(bi)) {
            structural = true;
            continue;
        }
        Transform& t = *b.transform;
        if (!t.hasChanged) continue;
        t.hasChanged = false;
        const Pose pose = ReadPose(t);
        if (!SameScale(AbsScale(t), colliders[static_cast<size_t>(b.ownCollider)].scale)) {
            QueueBuild(bi);
            structural = true;
            continue;
        }
        if (SamePose(pose, b.synced)) continue;
        b.synced = pose;
        b.previous = b.current;
        b.current = pose * Pose{b.comOffset, {1, 0, 0, 0}};
        b.object->setWorldTransform(b.current.ToBt());
        b.object->setInterpolationWorldTransform(b.current.ToBt());
        b.box = ShapeBox(*b.shape, b.current.ToBt());
        if (b.kind == BodyKind::Static) world->updateSingleAabb(b.object.get());
    }
    // Kinematic bodies are mostly siblings (a ragdoll's bones): their parent's pose is read once.
    const Transform* parent = nullptr;
    bool parentRead = false;
    glm::mat4 parentMatrix(1.0f);
    glm::quat parentRotation(1, 0, 0, 0);
    glm::vec3 parentScaleSq(1.0f);
    glm::mat4 parentInverse(1.0f);
    glm::quat parentInverseRotation(1, 0, 0, 0);
    bool parentInverseReady = false;
    const std::vector<int32_t>& kinematic = lists[kKinematic];
    for (size_t k = 0; k < kinematic.size(); ++k) {
        // The transforms are scattered in memory and this loop waits on them: ask ahead.
        if (k + kPrefetchAhead < kinematic.size()) {
            const Transform* ahead = bodies[static_cast<size_t>(kinematic[k + kPrefetchAhead])].transform;
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
        }
        const int32_t bi = kinematic[k];
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        if (!PollRigidbody(bi) || PollColliders(bi)) {
            structural = true;
            continue;
        }
        Transform& t = *b.transform;
        b.previous = b.current;
        if (b.hasMove || t.hasChanged) {
            const Transform* p = t.GetParent();
            if (!parentRead || p != parent) {
                parent = p;
                parentRead = true;
                parentMatrix = p ? p->LocalToWorldMatrix() : glm::mat4(1.0f);
                parentRotation = p ? p->GetRotation() : glm::quat(1, 0, 0, 0);
                parentScaleSq = ColumnScaleSq(parentMatrix);
                parentInverseReady = false;
            }
        }
        if (b.hasMove) {
            // MovePosition / MoveRotation: the transform is placed there, through the parent
            // already read (a ragdoll's bodies usually share one).
            b.hasMove = false;
            if (!parentInverseReady) {
                parentInverse = glm::inverse(parentMatrix);
                parentInverseRotation = glm::inverse(parentRotation);
                parentInverseReady = true;
            }
            t.SetLocalPosition(glm::vec3(parentInverse * glm::vec4(b.move.position, 1.0f)));
            const glm::quat local = glm::normalize(parentInverseRotation * b.move.rotation);
            if (t.GetLocalRotation() != local) t.SetLocalRotation(local);
            if (t.ChildCount() > 0) parentRead = false; // its children read its new pose
            t.hasChanged = true;
        }
        if (t.hasChanged) {
            t.hasChanged = false;
            const glm::vec3 ls = t.GetLocalScale();
            if (!SameScaleSq(parentScaleSq * ls * ls, b.scaleSq)) {
                QueueBuild(bi);
                structural = true;
                continue;
            }
            b.synced = Pose{glm::vec3(parentMatrix * glm::vec4(t.GetLocalPosition(), 1.0f)),
                            glm::normalize(parentRotation * t.GetLocalRotation())};
            b.current =
                b.comOffset == glm::vec3(0.0f) ? b.synced : b.synced * Pose{b.comOffset, {1, 0, 0, 0}};
        }
        if (b.teleport) {
            b.previous = b.current;
            if (!b.parked) b.object->setInterpolationWorldTransform(b.current.ToBt());
            b.teleport = false;
        }
        // Compound parts below the body's object may have been moved relative to it.
        if (b.remoteParts) structural |= CheckRemoteParts(bi);
    }
    for (int32_t bi : lists[kDynamic]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        if (!PollRigidbody(bi) || PollColliders(bi)) {
            structural = true;
            continue;
        }
        auto* body = static_cast<btRigidBody*>(b.object.get());
        Transform& t = *b.transform;
        if (t.hasChanged) {
            t.hasChanged = false;
            const Pose pose = ReadPose(t);
            if (!SamePose(pose, b.synced)) {
                b.synced = pose;
                b.current = b.previous = pose * Pose{b.comOffset, {1, 0, 0, 0}};
                body->setWorldTransform(b.current.ToBt());
                body->setInterpolationWorldTransform(b.current.ToBt());
                body->activate(true);
                b.boxValid = false;
            }
        }
        PushVelocity(b);
        b.stepVelocity = ToGlm(body->getLinearVelocity());
        b.stepAngularVelocity = ToGlm(body->getAngularVelocity());
        if (applyForces) {
            if (glm::dot(b.force, b.force) > 0 || glm::dot(b.torque, b.torque) > 0) {
                body->applyCentralForce(ToBt(b.force));
                body->applyTorque(ToBt(b.torque));
                body->activate(true);
            }
            b.force = b.torque = glm::vec3(0.0f);
        }
        b.previous = b.current;
        if (b.remoteParts) structural |= CheckRemoteParts(bi);
    }
    if (structural) Flush();
    if (!applyForces) return;
    for (ConstantForce* f : forces) {
        if (!f->IsActiveAndEnabled()) continue;
        Rigidbody* rb = f->GetComponent<Rigidbody>();
        BodyRec* b = rb ? BodyOf(*rb) : nullptr;
        if (!b || b->kind != BodyKind::Dynamic || !b->inWorld) continue;
        auto* body = static_cast<btRigidBody*>(b->object.get());
        const glm::quat rotation = b->current.rotation;
        const glm::vec3 force = f->force + rotation * f->relativeForce;
        const glm::vec3 torque = f->torque + rotation * f->relativeTorque;
        if (glm::dot(force, force) == 0 && glm::dot(torque, torque) == 0) continue;
        body->applyCentralForce(ToBt(force));
        body->applyTorque(ToBt(torque));
        body->activate(true);
    }
}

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

void PhysicsWorld::Impl::SyncOutputs() {
    writeOrder.clear();
    bool nested = false;
    for (int32_t bi : lists[kDynamic]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        PullVelocity(b);
        const Pose pose = Pose::FromBt(b.object->getWorldTransform());
        if (SamePose(pose, b.current)) continue;
        b.current = pose;
        if (b.rigidbody->interpolation != RigidbodyInterpolation::None) continue;
        writeOrder.push_back(bi);
        nested |= b.transform->GetParent() != nullptr;
    }
    if (nested) {
        // Parents before children, so a child's world pose is not moved again by its parent;
        // bodies of one depth keep their order (the position breaks ties, so no stable sort's
        // buffer is needed).
        std::vector<std::pair<int, int32_t>>& ordered = writeDepths;
        ordered.clear();
        for (size_t i = 0; i < writeOrder.size(); ++i)
            ordered.emplace_back(Depth(bodies[static_cast<size_t>(writeOrder[i])].transform),
                                 static_cast<int32_t>(i));
        std::sort(ordered.begin(), ordered.end());
        // The keys are done with: each pair's first takes its body, then they go back in order.
        for (auto& [body, position] : ordered) body = writeOrder[static_cast<size_t>(position)];
        for (size_t i = 0; i < ordered.size(); ++i) writeOrder[i] = ordered[i].first;
    }
    for (int32_t bi : writeOrder)
        WriteTransform(bodies[static_cast<size_t>(bi)], bodies[static_cast<size_t>(bi)].current);
}

void PhysicsWorld::Impl::WriteTransform(BodyRec& b, const Pose& bodyPose) {
    const Pose objectPose = bodyPose * Pose{-b.comOffset, {1, 0, 0, 0}};
    Transform& t = *b.transform;
    if (t.GetParent()) {
        t.SetPositionAndRotation(objectPose.position, objectPose.rotation);
        // What the transform holds after the round trip through its parent's space.
        b.synced = ReadPose(t);
    } else {
        // Local values directly: a root's local pose is its world pose.
        t.SetLocalPosition(objectPose.position);
        if (t.GetLocalRotation() != glm::normalize(objectPose.rotation))
            t.SetLocalRotation(objectPose.rotation);
        b.synced = Pose{objectPose.position, t.GetLocalRotation()};
    }
    t.hasChanged = false;
}

void PhysicsWorld::Impl::WriteInterpolated() {
    const float fixed = Time::FixedDeltaTime();
    float alpha = 1.0f;
    if (fixed > 0)
        alpha =
            std::clamp(static_cast<float>((Time::TimeAsDouble() - Time::FixedTime()) / fixed), 0.0f, 1.0f);
    for (int32_t bi : lists[kDynamic]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        if (b.rigidbody->interpolation != RigidbodyInterpolation::Interpolate) continue;
        const Pose pose{glm::mix(b.previous.position, b.current.position, alpha),
                        glm::slerp(b.previous.rotation, b.current.rotation, alpha)};
        if (SamePose(pose * Pose{-b.comOffset, {1, 0, 0, 0}}, b.synced)) continue;
        WriteTransform(b, pose);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    PROFILE_SCOPE("Physics.Step");
    if (dt <= 0) return;
    Impl& m = *_impl;
    m.lastStep = dt;
    {
        PROFILE_SCOPE("Physics.SyncIn");
        m.Flush();
        m.SyncInputs(true);
    }
    m.Gate(dt);
    m.TestKinematicPairs();
    {
        PROFILE_SCOPE("Physics.Bullet");
        const auto t0 = std::chrono::steady_clock::now();
        m.world->stepSimulation(dt, 0, dt);
        _stats.bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ++m.step;
    m.aabbsFresh = false;
    {
        PROFILE_SCOPE("Physics.SyncOut");
        m.SyncOutputs();
    }
    _stats.steps = m.step;
    _stats.broadphasePairs = m.broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
    _stats.contactManifolds = m.dispatcher->getNumManifolds();
    _stats.parallelContactSteps = m.dispatcher->ParallelPasses();
    _stats.parallelSolverSteps = m.world->ParallelSolves();
    _stats.bodiesBuilt = static_cast<int>(m.builds - m.buildsReported);
    m.buildsReported = m.builds;
    _stats.rigidbodies = static_cast<int>(m.lists[Impl::kKinematic].size() + m.lists[Impl::kDynamic].size());
    _stats.staticColliders = 0;
    for (int32_t bi : m.lists[Impl::kFixed])
        _stats.staticColliders += m.bodies[static_cast<size_t>(bi)].kind == BodyKind::Static;
}

void PhysicsWorld::Update() { _impl->WriteInterpolated(); }

void PhysicsWorld::SyncTransforms() {
    Impl& m = *_impl;
    m.Flush();
    m.SyncInputs(false);
    for (int32_t bi : m.lists[Impl::kKinematic]) {
        BodyRec& b = m.bodies[static_cast<size_t>(bi)];
        if (b.parked) continue; // queries read a parked body's pose from its record
        auto* body = static_cast<btRigidBody*>(b.object.get());
        body->setWorldTransform(b.current.ToBt());
        b.motion->target = b.current.ToBt();
    }
    m.aabbsFresh = false;
}

// ---------------------------------------------------------------- contacts

namespace {
struct PendingContact {
    uint64_t key = 0; // the collider pair
    Ref<Collider> a, b;
    bool trigger = false;
    struct Point {
        glm::vec3 position;
        glm::vec3 normalOnB; // points from b towards a
        float distance;
    };
    std::vector<Point> points;
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};
};

// The velocity a record's body had at a point as the step began (before contacts acted); a
// kinematic body's is its sweep over the step.
glm::vec3 PointVelocity(const BodyRec& b, const btVector3& point, float dt) {
    if (b.kind == BodyKind::Kinematic) {
        const glm::vec3 w = AngularVelocity(b.previous.rotation, b.current.rotation, dt);
        return (b.current.position - b.previous.position) / dt +
               glm::cross(w, ToGlm(point) - b.current.position);
    }
    if (b.kind != BodyKind::Dynamic) return glm::vec3(0.0f);
    return b.stepVelocity + glm::cross(b.stepAngularVelocity, ToGlm(point) - b.previous.position);
}

// Calls `deliver` on every woken component of the collider's object and, when the
// collider sits below its rigid body's object, of that object too.
template <class F>
void ForEachReceiver(Collider& collider, F&& deliver) {
    GameObject* objects[2] = {&collider.GetGameObject(), nullptr};
    if (Rigidbody* rb = collider.GetAttachedRigidbody(); rb && &rb->GetGameObject() != objects[0])
        objects[1] = &rb->GetGameObject();
    // Taken before any is called (a receiver may add or remove components); the usual
    // handful needs no heap.
    constexpr size_t kInline = 16;
    Ref<Component> first[kInline];
    std::vector<Ref<Component>> more;
    size_t count = 0;
    for (GameObject* go : objects) {
        if (!go || !go->IsActiveInHierarchy()) continue;
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            if (count < kInline)
                first[count++] = Ref<Component>(&go->GetComponentAt(i));
            else
                more.emplace_back(&go->GetComponentAt(i));
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (Component* c = first[i].Get(); c && c->IsAwake()) deliver(*c);
    for (const Ref<Component>& r : more)
        if (Component* c = r.Get(); c && c->IsAwake()) deliver(*c);
}

void MakeCollision(const PendingContact& p, bool sideA, Collision& c) {
    Collider* self = sideA ? p.a.Get() : p.b.Get();
    Collider* other = sideA ? p.b.Get() : p.a.Get();
    c.collider = other;
    c.rigidbody = other->GetAttachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->GetGameObject() : &other->GetGameObject();
    c.contacts.clear();
    for (const PendingContact::Point& pt : p.points)
        c.contacts.push_back(
            ContactPoint{pt.position, sideA ? pt.normalOnB : -pt.normalOnB, pt.distance, self, other});
    c.relativeVelocity = sideA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
}

// What reporting contacts fills each step, kept with its capacity so that a running battle
// reports its contacts without allocating.
struct ContactScratch {
    std::vector<PendingContact> begun; // the first `count` are this step's
    size_t count = 0;
    Collision collision;
    bool busy = false;

    PendingContact& Add(uint64_t key) {
        if (count == begun.size()) begun.emplace_back();
        PendingContact& p = begun[count++];
        p.key = key;
        p.points.clear();
        return p;
    }
    // The pair begun this step with this key, or null; the points of one pair come in a row.
    PendingContact* Find(uint64_t key) {
        for (size_t i = count; i-- > 0;)
            if (begun[i].key == key) return &begun[i];
        return nullptr;
    }
};

ContactScratch& SharedContactScratch() {
    static ContactScratch scratch;
    return scratch;
}
} // namespace

void PhysicsWorld::Impl::ReportContacts() {
    PROFILE_SCOPE("Physics.Contacts");
    touchingBefore.Swap(touching);
    touching.Clear();
    ContactScratch nested;
    ContactScratch& scratch = SharedContactScratch().busy ? nested : SharedContactScratch();
    scratch.busy = true;
    scratch.count = 0;
    // The manifolds are scanned on the pool (reading only), chunk by chunk into lists kept in
    // manifold order; the pairs are then entered and the new ones gathered on this thread,
    // so the reports come in the same order on any number of threads.
    constexpr int kManifoldsPerChunk = 256;
    const int manifolds = dispatcher->getNumManifolds();
    const int chunks = (manifolds + kManifoldsPerChunk - 1) / kManifoldsPerChunk;
    if (scanned.size() < static_cast<size_t>(chunks)) scanned.resize(static_cast<size_t>(chunks));
    WorkerPool::Shared().ParallelFor(chunks, 1, [&](int chunkBegin, int chunkEnd, int) {
        for (int chunk = chunkBegin; chunk < chunkEnd; ++chunk) {
            std::vector<ScannedPoint>& out = scanned[static_cast<size_t>(chunk)];
            out.clear();
            const int last = std::min(manifolds, (chunk + 1) * kManifoldsPerChunk);
            for (int i = chunk * kManifoldsPerChunk; i < last; ++i) {
                const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
                const int n = m->getNumContacts();
                if (n == 0) continue;
                const int32_t ia = m->getBody0()->getUserIndex();
                const int32_t ib = m->getBody1()->getUserIndex();
                if (ia < 0 || ib < 0) continue;
                const BodyRec& ra = bodies[static_cast<size_t>(ia)];
                const BodyRec& rb = bodies[static_cast<size_t>(ib)];
                if (!ra.used || !rb.used || !PairAllowed(ia, ib)) continue;
                for (int k = 0; k < n; ++k) {
                    const btManifoldPoint& pt = m->getContactPoint(k);
                    if (pt.getDistance() > Physics::kContactOffset) continue;
                    const int32_t ca = ColliderAt(ra, pt.m_index0);
                    const int32_t cb = ColliderAt(rb, pt.m_index1);
                    if (ca < 0 || cb < 0) continue;
                    const uint32_t sa = colliders[static_cast<size_t>(ca)].serial;
                    const uint32_t sb = colliders[static_cast<size_t>(cb)].serial;
                    const uint64_t key = sa < sb ? (static_cast<uint64_t>(sa) << 32 | sb)
                                                 : (static_cast<uint64_t>(sb) << 32 | sa);
                    out.push_back({key, i, k, ca, cb, !touchingBefore.Contains(key)});
                }
            }
        }
    });
    for (int chunk = 0; chunk < chunks; ++chunk) {
        for (const ScannedPoint& sp : scanned[static_cast<size_t>(chunk)]) {
            const bool first = touching.Insert(sp.key);
            if (!sp.fresh) continue;
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(sp.manifold);
            const btManifoldPoint& pt = m->getContactPoint(sp.point);
            const BodyRec& ra = bodies[static_cast<size_t>(m->getBody0()->getUserIndex())];
            const BodyRec& rb = bodies[static_cast<size_t>(m->getBody1()->getUserIndex())];
            const ColliderRec& cra = colliders[static_cast<size_t>(sp.ca)];
            const ColliderRec& crb = colliders[static_cast<size_t>(sp.cb)];
            PendingContact* pending;
            if (first) {
                PendingContact& p = scratch.Add(sp.key);
                pending = &p;
                p.a = Ref<Collider>(cra.collider);
                p.b = Ref<Collider>(crb.collider);
                p.trigger = ra.kind == BodyKind::Trigger || rb.kind == BodyKind::Trigger;
                p.velocityA = PointVelocity(ra, pt.getPositionWorldOnA(), lastStep);
                p.velocityB = PointVelocity(rb, pt.getPositionWorldOnB(), lastStep);
            } else {
                pending = scratch.Find(sp.key);
                if (!pending) continue;
            }
            PendingContact& p = *pending;
            const bool sameOrder = p.a.Get() == cra.collider;
            const glm::vec3 point =
                (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
            p.points.push_back({point, sameOrder ? normal : -normal, pt.getDistance()});
        }
    }
    owner._stats.touchingPairs = touching.Size();
    // Receivers may enable, disable or destroy anything; each pair is checked again first.
    for (size_t i = 0; i < scratch.count; ++i) {
        const PendingContact& p = scratch.begun[i];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? p.a.Get() : p.b.Get();
            Collider* other = side == 0 ? p.b.Get() : p.a.Get();
            if (!self || !other) break;
            if (p.trigger) {
                ForEachReceiver(*self, [&](Component& c) {
                    if (Collider* o = side == 0 ? p.b.Get() : p.a.Get()) c.OnTriggerEnter(*o);
                });
            } else {
                Collision& collision = scratch.collision;
                MakeCollision(p, side == 0, collision);
                ForEachReceiver(*self, [&](Component& c) { c.OnCollisionEnter(collision); });
            }
        }
    }
    scratch.busy = false;
}

void PhysicsWorld::AfterFixedStep() { _impl->ReportContacts(); }

// ---------------------------------------------------------------- component entry points

void PhysicsWorld::Register(Rigidbody& rb) {
    Impl& m = *_impl;
    if (m.BodyOf(rb)) return;
    const int32_t slot =
        m.NewBody(rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic, rb.GetTransform());
    m.bodies[static_cast<size_t>(slot)].rigidbody = &rb;
    rb._slot = slot;
    rb._physics = _serial;
    // Colliders below it may belong to it now.
    std::vector<Collider*>& below = m.collidersBelow;
    below.clear();
    rb.GetGameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        if (c->_physics != _serial || c->_slot < 0) continue;
        ColliderRec& rec = m.colliders[static_cast<size_t>(c->_slot)];
        if (rec.queuedResolve) continue;
        rec.queuedResolve = true;
        m.resolveQueue.push_back(c->_slot);
    }
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    Impl& m = *_impl;
    BodyRec* b = m.BodyOf(rb);
    if (!b) return;
    const int32_t slot = static_cast<int32_t>(b - m.bodies.data());
    auto requeue = [&](int32_t ci) {
        ColliderRec& rec = m.colliders[static_cast<size_t>(ci)];
        rec.body = -1;
        if (!rec.queuedResolve) {
            rec.queuedResolve = true;
            m.resolveQueue.push_back(ci);
        }
    };
    for (int32_t ci : b->colliders) requeue(ci);
    for (BodyRec& other : m.bodies)
        if (other.used && other.kind == BodyKind::Trigger && other.attachedBody == slot) {
            other.attachedBody = -1;
            if (other.ownCollider >= 0) {
                ColliderRec& rec = m.colliders[static_cast<size_t>(other.ownCollider)];
                if (!rec.queuedResolve) {
                    rec.queuedResolve = true;
                    m.resolveQueue.push_back(other.ownCollider);
                }
            }
        }
    m.bodies[static_cast<size_t>(slot)].colliders.clear();
    m.FreeBody(slot);
    rb._slot = -1;
    rb._physics = 0;
}

void PhysicsWorld::Register(Collider& collider) {
    Impl& m = *_impl;
    if (collider._physics == _serial && collider._slot >= 0) return;
    int32_t slot;
    if (!m.freeColliders.empty()) {
        slot = m.freeColliders.back();
        m.freeColliders.pop_back();
    } else {
        slot = static_cast<int32_t>(m.colliders.size());
        m.colliders.emplace_back();
    }
    ColliderRec& rec = m.colliders[static_cast<size_t>(slot)];
    rec = ColliderRec{};
    rec.collider = &collider;
    rec.serial = m.nextColliderSerial++;
    rec.queuedResolve = true;
    m.resolveQueue.push_back(slot);
    collider._slot = slot;
    collider._physics = _serial;
}

void PhysicsWorld::Unregister(Collider& collider) {
    Impl& m = *_impl;
    if (collider._physics != _serial || collider._slot < 0) return;
    const int32_t slot = collider._slot;
    m.Detach(slot);
    // A body still in Bullet may point at the shape until its rebuild.
    ColliderRec& rec = m.colliders[static_cast<size_t>(slot)];
    if (rec.shape) m.retiredShapes.push_back(std::move(rec.shape));
    if (rec.meshInterface) m.retiredMeshes.push_back(std::move(rec.meshInterface));
    m.colliders[static_cast<size_t>(slot)] = ColliderRec{};
    m.freeColliders.push_back(slot);
    collider._slot = -1;
    collider._physics = 0;
}

void PhysicsWorld::Register(ConstantForce& force) {
    if (force._physics == _serial) return;
    _impl->forces.push_back(&force);
    force._physics = _serial;
    force._slot = 0;
}

void PhysicsWorld::Unregister(ConstantForce& force) {
    auto& list = _impl->forces;
    list.erase(std::remove(list.begin(), list.end(), &force), list.end());
}

void PhysicsWorld::Register(Joint& joint) {
    Impl& m = *_impl;
    if (joint._physics == _serial && joint._slot >= 0) return;
    int32_t slot;
    if (!m.freeJoints.empty()) {
        slot = m.freeJoints.back();
        m.freeJoints.pop_back();
    } else {
        slot = static_cast<int32_t>(m.joints.size());
        m.joints.emplace_back();
    }
    JointRec& rec = m.joints[static_cast<size_t>(slot)];
    rec = JointRec{};
    rec.joint = &joint;
    joint._slot = slot;
    joint._physics = _serial;
    m.QueueJoint(slot);
}

void PhysicsWorld::Unregister(Joint& joint) {
    Impl& m = *_impl;
    if (joint._physics != _serial || joint._slot < 0) return;
    const int32_t slot = joint._slot;
    JointRec& rec = m.joints[static_cast<size_t>(slot)];
    m.DestroyConstraint(rec);
    for (int32_t body : {rec.bodyA, rec.bodyB}) {
        if (body < 0) continue;
        auto& list = m.bodies[static_cast<size_t>(body)].joints;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
    }
    rec = JointRec{};
    m.freeJoints.push_back(slot);
    joint._slot = -1;
    joint._physics = 0;
}

void PhysicsWorld::SettingChanged(Rigidbody& rb) {
    if (BodyRec* b = _impl->BodyOf(rb)) _impl->QueueBuild(static_cast<int32_t>(b - _impl->bodies.data()));
}

Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& collider) const {
    const Impl& m = *_impl;
    if (collider._physics != _serial || collider._slot < 0) return nullptr;
    const ColliderRec& rec = m.colliders[static_cast<size_t>(collider._slot)];
    if (rec.body < 0 || rec.queuedResolve) {
        const int32_t owner = m.FindOwnerBody(collider);
        return owner >= 0 ? m.bodies[static_cast<size_t>(owner)].rigidbody : nullptr;
    }
    const BodyRec& b = m.bodies[static_cast<size_t>(rec.body)];
    if (b.rigidbody) return b.rigidbody;
    if (b.kind == BodyKind::Trigger && b.attachedBody >= 0)
        return m.bodies[static_cast<size_t>(b.attachedBody)].rigidbody;
    return nullptr;
}

void PhysicsWorld::SetPose(Rigidbody& rb, const glm::vec3* position, const glm::quat* rotation, bool sweep) {
    Impl& m = *_impl;
    BodyRec* b = m.BodyOf(rb);
    Transform& t = rb.GetTransform();
    if (!b || b->queuedBuild || !b->inWorld) {
        if (position) t.SetPosition(*position);
        if (rotation) t.SetRotation(*rotation);
        return;
    }
    Pose pose = b->kind == BodyKind::Kinematic && b->hasMove ? b->move
                                                             : b->current * Pose{-b->comOffset, {1, 0, 0, 0}};
    if (position) pose.position = *position;
    if (rotation) pose.rotation = glm::normalize(*rotation);
    if (b->kind == BodyKind::Kinematic) {
        if (sweep) {
            b->move = pose;
            b->hasMove = true;
        } else {
            t.SetPositionAndRotation(pose.position, pose.rotation);
            b->teleport = true;
        }
        return;
    }
    t.SetPositionAndRotation(pose.position, pose.rotation);
    t.hasChanged = false;
    b->synced = ReadPose(t);
    b->current = b->previous = b->synced * Pose{b->comOffset, {1, 0, 0, 0}};
    auto* body = static_cast<btRigidBody*>(b->object.get());
    body->setWorldTransform(b->current.ToBt());
    body->setInterpolationWorldTransform(b->current.ToBt());
    body->activate(true);
    b->boxValid = false;
    m.aabbsFresh = false;
}

bool PhysicsWorld::SimulatedPose(const Rigidbody& rb, glm::vec3& position, glm::quat& rotation) const {
    const BodyRec* b = _impl->BodyOf(rb);
    if (!b || !b->inWorld || b->queuedBuild) return false;
    if (b->kind == BodyKind::Kinematic && b->hasMove) {
        position = b->move.position;
        rotation = b->move.rotation;
        return true;
    }
    if (b->kind == BodyKind::Kinematic) return false; // it follows its transform
    const Pose pose = b->current * Pose{-b->comOffset, {1, 0, 0, 0}};
    position = pose.position;
    rotation = pose.rotation;
    return true;
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(const Rigidbody& rb) const {
    if (const BodyRec* b = _impl->BodyOf(rb); b && b->inWorld) return b->current.position;
    return rb.GetTransform().GetPosition();
}

void PhysicsWorld::AddForce(Rigidbody& rb, const glm::vec3& force, const glm::vec3* at, int modeValue) {
    Impl& m = *_impl;
    const auto mode = static_cast<ForceMode>(modeValue);
    BodyRec* b = m.BodyOf(rb);
    // A body switched to dynamic just before (a dying unit's bones) takes the push.
    if (b && b->queuedBuild) {
        m.Flush();
        b = m.BodyOf(rb);
    }
    const float mass = std::max(rb.mass, kMinMass);
    if (!b || !b->inWorld || b->queuedBuild) {
        if (rb.isKinematic) return;
        if (mode == ForceMode::Impulse) rb.velocity += force / mass;
        if (mode == ForceMode::VelocityChange) rb.velocity += force;
        return;
    }
    if (b->kind != BodyKind::Dynamic) {
        // Switched to dynamic since the last step (a ragdoll taking over): the switch at the
        // next step starts the body from `velocity`, so an impulse given now goes there.
        if (!rb.isKinematic && (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange))
            rb.velocity += mode == ForceMode::Impulse ? force / mass : force;
        return;
    }
    auto* body = static_cast<btRigidBody*>(b->object.get());
    const glm::vec3 arm = at ? *at - b->current.position : glm::vec3(0.0f);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            const glm::vec3 f = mode == ForceMode::Force ? force : force * mass;
            b->force += f;
            if (at) b->torque += glm::cross(arm, f);
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            m.PushVelocity(*b);
            const glm::vec3 j = mode == ForceMode::Impulse ? force : force * mass;
            if (at)
                body->applyImpulse(ToBt(j), ToBt(arm));
            else
                body->applyCentralImpulse(ToBt(j));
            body->activate(true);
            m.PullVelocity(*b);
            break;
        }
    }
}

void PhysicsWorld::AddTorque(Rigidbody& rb, const glm::vec3& torque, int modeValue) {
    Impl& m = *_impl;
    const auto mode = static_cast<ForceMode>(modeValue);
    BodyRec* b = m.BodyOf(rb);
    if (b && b->queuedBuild) {
        m.Flush();
        b = m.BodyOf(rb);
    }
    if (!b || !b->inWorld || b->kind != BodyKind::Dynamic) return;
    auto* body = static_cast<btRigidBody*>(b->object.get());
    body->updateInertiaTensor();
    // Acceleration and VelocityChange ignore the inertia: scale by it.
    const btMatrix3x3 inertia = body->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            b->torque += torque;
            break;
        case ForceMode::Acceleration:
            b->torque += ToGlm(inertia * ToBt(torque));
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            m.PushVelocity(*b);
            if (mode == ForceMode::Impulse)
                body->applyTorqueImpulse(ToBt(torque));
            else
                body->setAngularVelocity(body->getAngularVelocity() +
                                         ToBt(torque) * body->getAngularFactor());
            body->activate(true);
            m.PullVelocity(*b);
            break;
    }
}

bool PhysicsWorld::IsSleeping(const Rigidbody& rb) const {
    const BodyRec* b = _impl->BodyOf(rb);
    return b && b->inWorld && b->kind == BodyKind::Dynamic &&
           b->object->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsWorld::IsParked(const Rigidbody& rb) const {
    const BodyRec* b = _impl->BodyOf(rb);
    return b && b->kind == BodyKind::Kinematic && b->parked && !b->paired;
}

void PhysicsWorld::Sleep(Rigidbody& rb) {
    BodyRec* b = _impl->BodyOf(rb);
    if (!b || !b->inWorld || b->kind != BodyKind::Dynamic) return;
    auto* body = static_cast<btRigidBody*>(b->object.get());
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
    _impl->PullVelocity(*b);
}

void PhysicsWorld::WakeUp(Rigidbody& rb) {
    BodyRec* b = _impl->BodyOf(rb);
    if (!b || !b->inWorld || b->kind != BodyKind::Dynamic) return;
    b->object->activate(true);
}

float PhysicsWorld::HingeAngle(const HingeJoint& joint) const {
    const Impl& m = *_impl;
    if (joint._physics != _serial || joint._slot < 0) return 0.0f;
    const JointRec& j = m.joints[static_cast<size_t>(joint._slot)];
    auto* hinge = dynamic_cast<btHingeConstraint*>(j.constraint.get());
    return hinge ? glm::degrees(static_cast<float>(hinge->getHingeAngle())) : 0.0f;
}

} // namespace eng
