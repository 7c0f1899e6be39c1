// The physics world: the registry of worlds, the pair set, set-up and the records of bodies,
// colliders and joints. The step pipeline described in PhysicsWorld.h lives in files of its
// own: picking up changes and syncing (PhysicsWorldSync.cpp), building bodies and joints
// (PhysicsWorldBuild.cpp), the parking gate (PhysicsWorldParking.cpp), kinematic pairs
// (PhysicsWorldKinematicPairs.cpp), contact reports (PhysicsWorldContacts.cpp) and the
// components' entry points (PhysicsWorldComponents.cpp).
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <LinearMath/btThreads.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Joint.h"
#include "engine/physics/ParallelDispatcher.h"
#include "engine/physics/ParallelDynamicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PhysicsWorldMath.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_math;

namespace {

// ---------------------------------------------------------------- registry

struct RegistryEntry {
    // Address and serial together identify a World: an address can be taken again by a later
    // World, so Find compares both before it trusts an entry.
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
    // Serials are stored rather than addresses, since an ended World's address may belong to a new
    // one that is entitled to a simulation. Get asserts that the current World is not listed here.
    static std::vector<uint64_t> serials;
    return serials;
}

// Get increments this before use, so the first simulation has serial 1. Zero is left free to mean
// "not registered" in a component's _physics, and Resolve(0) returns null.
uint64_t g_nextSerial = 0;

// Replaces Bullet's default, the product of the two values, with their mean: a collider of
// bounciness 0.8 on ground of bounciness 0 gets 0.4, where the product would give no bounce at
// all.
btScalar AverageCombine(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

} // namespace

// ---------------------------------------------------------------- PairSet

void PairSet::Clear() {
    // A slot is occupied only while its stamp equals the set's, so raising the stamp empties the
    // table without touching it. When the counter wraps round to 0 the slots are really wiped,
    // because stamps left from long ago would otherwise match again.
    if (++_stamp == 0) {
        std::fill(_slots.begin(), _slots.end(), Slot{});
        _stamp = 1;
    }
    _count = 0;
}

bool PairSet::Insert(uint64_t key) {
    // Keeps the table at most half full, so the probe loops here and in Contains always meet a
    // free slot and end. With 16 slots the ninth key (9 * 2 > 16) doubles the table first.
    if (static_cast<size_t>(_count + 1) * 2 > _slots.size()) Grow();
    const size_t mask = _slots.size() - 1;
    // The mask works as a modulo only for a power-of-two table size, which Grow's doubling
    // preserves. The multiplication spreads neighbouring serials over the high bits, and a
    // collision moves on to the next slot, wrapping at the end.
    for (size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;; i = (i + 1) & mask) {
        Slot& s = _slots[i];
        // Reaching a free slot proves the key is absent, since keys are never removed singly and
        // so leave no gaps in a probe run.
        if (s.stamp != _stamp) {
            s.key = key;
            s.stamp = _stamp;
            ++_count;
            return true;
        }
        if (s.key == key) return false;
    }
}

// Reads only, which lets the workers in ReportContacts query the same set at once. Its probing has
// to match Insert's exactly, or keys that are present would not be found.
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
    // Doubles the table, so it must already have slots. The live keys are entered afresh because
    // their places depend on the mask; keys with an older stamp are left behind. Insert cannot
    // call back into Grow here: a table that was half full is a quarter full after doubling.
    _slots.assign(old.size() * 2, Slot{});
    const uint32_t stamp = _stamp;
    _stamp = 1;
    _count = 0;
    for (const Slot& s : old)
        if (s.stamp == stamp) Insert(s.key);
}

// The stamp travels with its slots, since it alone tells which of them are filled. No entry is
// copied.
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
    filter = std::make_unique<BroadphaseFilter>(*this);
    NewBroadphase();
    solverPool = std::make_unique<btConstraintSolverPoolMt>(1);
    solver = std::make_unique<btSequentialImpulseConstraintSolverMt>();
    world = std::make_unique<ParallelDynamicsWorld>(dispatcher.get(), broadphase.get(), solverPool.get(),
                                                    solver.get(), configuration.get(), WorkerPool::Shared());
    world->setForceUpdateAllAabbs(false);
    world->setGravity(btVector3(0, 0, 0)); // every body gets its own gravity (see ApplyRigidbodyFields)
    world->getSolverInfo().m_numIterations = 10;
    ApplySettings();
}

void PhysicsWorld::Impl::NewBroadphase() {
    // The old pair cache goes after the broadphase that points at it.
    broadphase.reset();
    pairCache = std::make_unique<ParkingPairCache>();
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    // Most proxies move every step: one pass over the whole tree in the broadphase's collide
    // finds their new pairs for less than a query from the root for each moved proxy.
    broadphase->m_deferedcollide = true;
    pairCache->setOverlapFilterCallback(filter.get());
}

void PhysicsWorld::Impl::Renew() {
    Flush();
    DropAllKinematicPairs();
    // Out of Bullet's world: the joints, then the bodies (their pairs and manifolds go with
    // them), keeping the filter each proxy had.
    std::vector<int32_t> jointsIn;
    for (size_t ji = 0; ji < joints.size(); ++ji)
        if (joints[ji].inWorld) {
            jointsIn.push_back(static_cast<int32_t>(ji));
            world->removeConstraint(joints[ji].constraint.get());
        }
    struct Back {
        int32_t body;
        int group, mask;
    };
    std::vector<Back> bodiesIn;
    for (size_t bi = 0; bi < bodies.size(); ++bi) {
        BodyRec& b = bodies[bi];
        if (!b.used || !b.inWorld || b.parked || !b.object) continue;
        const btBroadphaseProxy* proxy = b.object->getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : static_cast<int>(LayerBit(b));
        const int mask = proxy ? proxy->m_collisionFilterMask : static_cast<int>(LayerMask(b));
        bodiesIn.push_back({static_cast<int32_t>(bi), group, mask});
        if (b.rigidbody)
            world->removeRigidBody(static_cast<btRigidBody*>(b.object.get()));
        else
            world->removeCollisionObject(b.object.get());
    }
    BS_ASSERT(dispatcher->getNumManifolds() == 0);
    NewBroadphase();
    world->setBroadphase(broadphase.get());
    // Back in slot order, as bodies built in one step go in.
    for (const Back& back : bodiesIn) {
        BodyRec& b = bodies[static_cast<size_t>(back.body)];
        if (b.rigidbody) {
            auto* body = static_cast<btRigidBody*>(b.object.get());
            world->addRigidBody(body, back.group, back.mask);
            if (b.kind == BodyKind::Kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            world->addCollisionObject(b.object.get(), back.group, back.mask);
        }
    }
    for (int32_t ji : jointsIn) {
        JointRec& j = joints[static_cast<size_t>(ji)];
        world->addConstraint(j.constraint.get(), !j.joint->enableCollision);
    }
    pollBase = step;
    aabbsFresh = false;
}

PhysicsWorld::Impl::~Impl() {
    // Constraints hold references to their rigid bodies, so they go first, then the bodies leave
    // the world, and only afterwards are the records dropped.
    for (JointRec& j : joints) DestroyConstraint(j);
    for (BodyRec& b : bodies)
        if (b.used) RemoveFromWorld(b);
    for (ColliderRec& c : colliders)
        if (c.collider) {
            // Components may outlive the simulation. Clearing slot and serial makes them count as
            // unregistered, so a later call cannot index into records that are gone.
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

// Returns the simulation of the current World without creating one; null when there is no current
// World or it has no simulation yet.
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
    // The object lives behind a unique_ptr, so this reference survives the move into the registry
    // and any later growth of that vector.
    PhysicsWorld& ref = *physics;
    entries.push_back(RegistryEntry{&world, world.Serial(), std::move(physics)});
    world.AddSystem(ref);
    return ref;
}

// Turns the serial a component stored into the live simulation, or null once that has ended.
// Serials are not handed out twice, so a stale one cannot reach a newer simulation.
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
    // Bodies already parked are passed over by Refilter. With parking switched off, the next Gate
    // brings back those that collide or take part in a joint.
    for (int32_t bi : m.lists[Impl::kKinematic]) m.Refilter(m.bodies[static_cast<size_t>(bi)]);
}
bool PhysicsWorld::KinematicParking() const { return _impl->parking; }

void PhysicsWorld::Renew() { _impl->Renew(); }

// ---------------------------------------------------------------- records

int32_t PhysicsWorld::Impl::NewBody(BodyKind kind, Transform& transform) {
    int32_t slot;
    if (!freeBodies.empty()) {
        slot = TakeLowestFree(freeBodies);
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
    GiveBackFree(freeBodies, slot);
}

// A body is in one list at a time, so adding it to another takes it out of the first. The kind
// decides which list: Build calls this after a switch between kinematic and dynamic.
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
    // Fills the gap with the last entry, so removal takes constant time but changes the order:
    // removing 4 from [4, 7, 9] leaves [9, 7]. Clearing b's own position comes last because b may
    // itself be that last entry.
    list[static_cast<size_t>(b.listPos)] = last;
    bodies[static_cast<size_t>(last)].listPos = b.listPos;
    list.pop_back();
    b.list = -1;
    b.listPos = -1;
}

void PhysicsWorld::Impl::ComputeBounds(BodyRec& b) {
    const Aabb local = ShapeBox(*b.shape, btTransform::getIdentity());
    // Centre and half diagonal of the unrotated box form a sphere that holds the shape at any
    // rotation, so Gate can bound a turning body without asking the shape. A 2 x 2 x 1 box has the
    // radius 1.5.
    b.boundCentre = (local.min + local.max) * 0.5f;
    b.boundRadius = glm::length(local.max - local.min) * 0.5f;
    b.box = ShapeBox(*b.shape, b.current.ToBt());
    b.boxValid = true;
    // Between steps the scene bounds only grow to take in what was built; Gate works them out anew
    // from all listed bodies.
    sceneBounds = sceneBoundsValid ? Union(sceneBounds, b.box) : b.box;
    sceneBoundsValid = true;
}

// The serial rejects components of another simulation, and the pointer back from the record
// confirms the slot still belongs to this component. Null means the body is not simulated here.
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

// The one place that decides whether two records may meet. The broadphase filter, the near
// callback, the kinematic pairs and the contact report all ask it, so a rule changed here takes
// effect in each of them.
bool PhysicsWorld::Impl::PairAllowed(int32_t ia, int32_t ib) const {
    if (ia < 0 || ib < 0 || ia == ib) return false;
    const BodyRec& a = bodies[static_cast<size_t>(ia)];
    const BodyRec& b = bodies[static_cast<size_t>(ib)];
    if (!a.collides || !b.collides) return false;
    // One direction is enough because the layer matrix is symmetric.
    if (!(matrix[a.layer] & (1u << b.layer))) return false;
    const bool trigger = a.kind == BodyKind::Trigger || b.kind == BodyKind::Trigger;
    if (trigger) {
        // A trigger stands for its attached body, a rigid body for itself. For a trigger attached
        // to body 5 against body 5 both sides are 5 and the pair is refused, as are two triggers
        // of body 5. Unattached triggers are -1 and must not count as belonging together.
        const int32_t ra = a.kind == BodyKind::Trigger ? a.attachedBody : ia;
        const int32_t rb = b.kind == BodyKind::Trigger ? b.attachedBody : ib;
        if (ra >= 0 && ra == rb) return false; // a trigger and its own body
    }
    const MotionClass ca = ClassOf(a);
    const MotionClass cb = ClassOf(b);
    if (ca == MotionClass::Dynamic || cb == MotionClass::Dynamic) return true;
    // Bullet itself resolves nothing between two kinematic bodies; the pair is let through so that
    // their contacts are reported.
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

#include <functional>
} // namespace eng
