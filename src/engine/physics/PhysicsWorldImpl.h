#pragma once
// Internal to engine/physics: the Bullet-side state behind a PhysicsWorld, shared by the
// world's files (PhysicsWorld*.cpp) and the scene queries (Physics.cpp). Nothing outside this
// folder includes it.
//
// Records live in slot vectors; components keep their slot index and the world's serial.
// Each record owns its Bullet objects; the world's destruction removes and frees them all.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolverMt.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/ParallelDispatcher.h"
#include "engine/physics/ParallelDynamicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ProximityGate.h"

namespace eng {

// Free record slots are handed out lowest first, so which slot a new body, collider or joint
// gets depends only on which are in use, never on the order earlier ones were freed: a
// battle placed after others were cleared away steps exactly as one placed on a fresh world
// (the step's sorted passes order by slot).
inline int32_t TakeLowestFree(std::vector<int32_t>& free) {
    std::pop_heap(free.begin(), free.end(), std::greater<>());
    const int32_t slot = free.back();
    free.pop_back();
    return slot;
}
inline void GiveBackFree(std::vector<int32_t>& free, int32_t slot) {
    free.push_back(slot);
    std::push_heap(free.begin(), free.end(), std::greater<>());
}

class Transform;

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// A rigid placement without scale.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    Pose operator*(const Pose& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    Pose Inverse() const {
        const glm::quat inv = glm::inverse(rotation);
        return {inv * -position, inv};
    }
    btTransform ToBt() const { return btTransform(eng::ToBt(rotation), eng::ToBt(position)); }
    static Pose FromBt(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }
};

enum class BodyKind : uint8_t { Static, Trigger, Dynamic, Kinematic };
// How a record moves, which decides the pairs it may form.
enum class MotionClass : uint8_t { Static, Kinematic, Dynamic };

// Hands Bullet the pose a kinematic body must reach by the end of the step.
class KinematicMotionState final : public btMotionState {
public:
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& worldTrans) const override { worldTrans = target; }
    void setWorldTransform(const btTransform&) override {}
};

// The Rigidbody field values last applied to the Bullet body; a difference is a change
// made by game code.
struct RigidbodyShadow {
    float mass = -1.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    uint32_t constraints = 0;
    int detectionMode = 0;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

struct ColliderRec {
    Collider* collider = nullptr; // null: a free slot
    uint32_t serial = 0;          // identifies the collider in pair keys
    int32_t body = -1;            // the record whose shape holds it
    bool queuedResolve = false;
    // What the shape was built from.
    ColliderGeometry geometry;
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;
    glm::vec3 scale{1.0f};
    bool hull = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    glm::vec3 offset{0.0f}; // shape centre in its object's frame (scaled)
    float volume = 0.0f;
    Pose placement; // shape frame in its body's object frame, when part of a rigid body
};

struct BodyRec {
    // Read at every step (kept together, at the front).
    Transform* transform = nullptr; // the object whose pose drives or shows the record
    Rigidbody* rigidbody = nullptr; // Dynamic and Kinematic records
    Pose previous, current;         // body poses before and after the last step (a kinematic
                                    // body's current pose is the one it moves to this step)
    glm::vec3 comOffset{0.0f};      // body frame origin in the object's frame
    glm::vec3 scaleSq{1.0f};        // squared scale of the object when the shape was built
    glm::vec3 boundCentre{0.0f};    // centre and radius of a sphere around the shape, body frame
    float boundRadius = 0.0f;
    int64_t activeUntil = -1; // kinematic: last step it must stay in the broadphase
    int32_t gateEntry = -1;
    int32_t listPos = -1;
    int32_t jointsInEffect = 0; // its joints' constraints in Bullet's world (never parked then)
    BodyKind kind = BodyKind::Static;
    int8_t list = -1; // which of the world's body lists holds it
    uint8_t layer = 0;
    bool used = false;
    bool collides = false; // has colliders and detects collisions
    bool inWorld = false;  // built and simulated (possibly parked)
    bool parked = false;   // kinematic, out of Bullet's world for now
    bool parking = false;  // kinematic: to be parked in this step's batch
    bool paired = false;   // kinematic: in a pair the world tests itself this step
    bool queuedBuild = false;
    bool queuedRefilter = false;
    bool teleport = false;    // kinematic: the next pose is a jump, not a sweep
    bool hasMove = false;     // kinematic: MovePosition/MoveRotation target pending
    bool remoteParts = false; // some collider sits on another object than the body's
    bool boxValid = false;
    RigidbodyShadow shadow;
    // Read when something changes.
    Pose synced; // object pose last exchanged with the transform
    Pose move;
    Aabb box; // world box around the shape (last step)
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    glm::vec3 stepVelocity{0.0f}; // linear and angular velocity as the last step began
    glm::vec3 stepAngularVelocity{0.0f};
    int32_t ownCollider = -1;       // Static and Trigger records: the collider they stand for
    int32_t attachedBody = -1;      // Trigger records: the rigid body the trigger belongs to
    std::vector<int32_t> colliders; // parts of a rigid body's shape, in compound child order
    std::vector<int32_t> joints;
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder; // shape of a rigid body without colliders
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<KinematicMotionState> motion;
};

// Two kinematic bodies whose gate boxes overlap. Bullet's broadphase never pairs kinematic
// bodies while parking is on: the world tests these pairs itself, whether or not the bodies
// are in Bullet's world, with Bullet's algorithm for the two shapes; its manifold sits in
// the dispatcher's list beside Bullet's own, so contacts are reported alike.
struct KinematicPair {
    int32_t a = -1; // body records, a < b
    int32_t b = -1;
    btCollisionAlgorithm* algorithm = nullptr;
    bool operator<(const KinematicPair& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct JointRec {
    Joint* joint = nullptr; // null: a free slot
    int32_t bodyA = -1;
    int32_t bodyB = -1;
    bool queued = false;
    bool framesReady = false;
    bool worldAnchored = false;
    Pose frameA; // joint frame in A's object frame
    Pose frameB; // the same frame in B's object frame (or in the world)
    std::unique_ptr<btTypedConstraint> constraint;
    bool inWorld = false;
};

// A set of 64-bit keys that is cleared in O(1) (generation stamps).
class PairSet {
public:
    void Clear();
    // True when the key was not in the set yet.
    bool Insert(uint64_t key);
    bool Contains(uint64_t key) const;
    int Size() const { return _count; }
    void Swap(PairSet& other);

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;
    };
    void Grow();
    std::vector<Slot> _slots = std::vector<Slot>(256);
    uint32_t _stamp = 1;
    int _count = 0;
};

// Bullet's pair cache, whose whole-cache scans for one proxy's pairs (made when a body leaves
// the world) can be switched off while the caller has already removed those pairs itself:
// parking many bodies in a step then walks the pairs once instead of twice per body.
class ParkingPairCache final : public btHashedOverlappingPairCache {
public:
    bool pairsRemoved = false;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!pairsRemoved) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!pairsRemoved)
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
};

class BroadphaseFilter final : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(PhysicsWorld::Impl& impl) : _impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    PhysicsWorld::Impl& _impl;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<ParallelDispatcher> dispatcher;
    std::unique_ptr<ParkingPairCache> pairCache;
    std::vector<int32_t> toPark;               // this step's kinematic bodies leaving the world (Gate)
    std::vector<KinematicPair> kinematicPairs; // sorted; tested this step
    std::vector<KinematicPair> nextPairs;      // the gate's, before they replace them
    std::vector<int32_t> gateBodies;           // the body of each gate entry
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<BroadphaseFilter> filter;
    std::unique_ptr<btConstraintSolverPoolMt> solverPool;
    std::unique_ptr<btSequentialImpulseConstraintSolverMt> solver;
    std::unique_ptr<ParallelDynamicsWorld> world;

    std::vector<ColliderRec> colliders;
    std::vector<int32_t> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int32_t> freeBodies;
    std::vector<JointRec> joints;
    std::vector<int32_t> freeJoints;
    std::vector<ConstantForce*> forces;
    // Bodies by how they move, so each pass of a step visits only the ones it concerns.
    enum List : int8_t { kKinematic, kDynamic, kFixed };
    std::vector<int32_t> lists[3];
    Aabb sceneBounds;
    bool sceneBoundsValid = false;

    std::vector<int32_t> resolveQueue;
    std::vector<int32_t> buildQueue;
    std::vector<int32_t> refilterQueue;
    std::vector<int32_t> jointQueue;
    std::vector<int32_t> waitingJoints;
    // Shapes replaced or left behind since the last rebuild, kept until no Bullet object
    // can point at them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> retiredMeshes;

    uint32_t nextColliderSerial = 1;
    uint64_t settingsVersion = 0;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t matrix[32] = {};
    bool parking = true;
    int64_t step = 0;
    int64_t pollBase = 0;       // the step of the last Renew: parked bodies are polled in turn from it
    int64_t builds = 0;         // bodies built so far
    int64_t buildsReported = 0; // ... as of the last step's stats
    bool aabbsFresh = true;     // broadphase boxes match the poses (false after a step)
    float lastStep = 0.02f;

    // Cells of 2 m: a crowd's bones are dense, and a weapon's box looks at few of them.
    ProximityGate gate{2.0f};
    PairSet touching;
    PairSet touchingBefore;
    // A contact point found by the scan of the manifolds that reporting contacts starts with.
    struct ScannedPoint {
        uint64_t key;     // the collider pair
        int32_t manifold; // in the dispatcher's list
        int32_t point;
        int32_t ca, cb; // the colliders
        bool fresh;     // the pair did not touch after the last step
    };
    std::vector<std::vector<ScannedPoint>> scanned; // by chunk of manifolds, in their order
    std::vector<int32_t> writeOrder;
    std::vector<std::pair<int, int32_t>> writeDepths; // SyncOutputs' sort keys, kept for their storage
    std::vector<Collider*> collidersBelow;            // Register's look-up, kept for its storage
    std::vector<btBroadphaseProxy*> scratchProxies;

    // ---- records ----
    int32_t NewBody(BodyKind kind, Transform& transform);
    void FreeBody(int32_t slot);
    BodyRec* BodyOf(const Rigidbody& body);
    const BodyRec* BodyOf(const Rigidbody& body) const;
    MotionClass ClassOf(const BodyRec& b) const;
    uint32_t LayerBit(const BodyRec& b) const { return b.collides ? (1u << b.layer) : 0u; }
    uint32_t LayerMask(const BodyRec& b) const { return b.collides ? matrix[b.layer] : 0u; }
    bool PairAllowed(int32_t a, int32_t b) const;
    // A pair the world tests itself rather than Bullet's broadphase: two kinematic bodies
    // while parking is on.
    bool OwnPair(int32_t a, int32_t b) const {
        return parking && a >= 0 && b >= 0 && bodies[static_cast<size_t>(a)].kind == BodyKind::Kinematic &&
               bodies[static_cast<size_t>(b)].kind == BodyKind::Kinematic;
    }
    // The collider a contact or a hit on a record's part `index` is with, or -1.
    int32_t ColliderAt(const BodyRec& b, int index) const;

    // ---- changes ----
    void Flush();
    void ApplySettings();
    void Resolve(int32_t collider);
    int32_t FindOwnerBody(const Collider& collider) const;
    void Detach(int32_t collider);
    void QueueBuild(int32_t body);
    void QueueRefilter(int32_t body);
    void QueueJoint(int32_t joint);
    void Build(int32_t body);
    bool EnsureShape(int32_t collider);
    void AddToWorld(BodyRec& b);
    void RemoveFromWorld(BodyRec& b);
    void SetJointInWorld(JointRec& j, bool inWorld);
    void ApplyRigidbodyFields(BodyRec& b, bool force);
    void Refilter(BodyRec& b);
    void BuildJoint(int32_t joint);
    void DestroyConstraint(JointRec& j);
    void UpdateJointPresence(JointRec& j);

    void ListAdd(int32_t body, List list);
    void ListRemove(int32_t body);
    void ComputeBounds(BodyRec& b);

    // ---- step ----
    bool PollColliders(int32_t body);
    bool PollRigidbody(int32_t body);
    bool CheckRemoteParts(int32_t body);
    void WriteTransform(BodyRec& b, const Pose& bodyPose);
    void SyncInputs(bool applyForces);
    void Gate(float dt);
    // In Bullet's world, not parked yet, and held by no joint in effect.
    static bool Parkable(const BodyRec& b) { return !b.parked && b.inWorld && b.jointsInEffect == 0; }
    void Park(BodyRec& b);
    void ParkAll(); // parks the bodies in toPark
    void Unpark(BodyRec& b);
    // Takes the gate's pairs of kinematic bodies (keeping the algorithms of those already
    // tested), then tests them all.
    void UpdateKinematicPairs();
    void TestKinematicPairs();
    void FreePair(KinematicPair& p);
    // Before a body leaves the world or changes: its pairs go, manifolds and all.
    void DropKinematicPairs(int32_t body);
    void DropAllKinematicPairs();
    // ---- set-up ----
    void NewBroadphase();
    void Renew();
    void SyncOutputs();
    void WriteInterpolated();
    void ReportContacts();
    void PushVelocity(BodyRec& b);
    void PullVelocity(BodyRec& b);

    // ---- queries ----
    // Brings the broadphase up to date for a query on these layers.
    void PrepareQuery(uint32_t layerMask);
    bool QueryAccepts(const btCollisionObject* object, uint32_t layerMask, bool hitTriggers) const;
    // Parked bodies are not in the broadphase where they are; queries test them directly.
    template <class F>
    void ForEachParkedCandidate(uint32_t layerMask, const Aabb& region, F&& f);
    Collider* ColliderFor(const btCollisionObject* object, int part) const;
    Rigidbody* RigidbodyFor(const btCollisionObject* object) const;
};

template <class F>
void PhysicsWorld::Impl::ForEachParkedCandidate(uint32_t layerMask, const Aabb& region, F&& f) {
    for (int32_t bi : lists[kKinematic]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        if (!b.parked || !b.collides || !(layerMask & (1u << b.layer))) continue;
        const glm::vec3 c = b.current.position + b.current.rotation * b.boundCentre;
        const Aabb box{c - glm::vec3(b.boundRadius), c + glm::vec3(b.boundRadius)};
        if (box.Overlaps(region)) f(b);
    }
}

} // namespace eng
