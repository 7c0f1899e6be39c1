/*
 * Answers ray and sphere queries against the current physics world and holds the process-wide
 * settings that worlds and queries read. A query finds the world, lets PrepareQuery bring it up to
 * date, then runs two passes that share one callback: Bullet's own test over the broadphase, and a
 * separate one over the parked bodies, which QueryAccepts keeps out of the first. The callbacks
 * gather Bullet objects and part indices, and ColliderFor and RigidbodyFor turn those into engine
 * components through the body slot stored as each object's user index. Changes to gravity or the
 * layer matrix raise a version number.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

// Row a of the matrix has bit b set when layers a and b collide. The constructor sets every bit,
// so all pairs collide at first.
struct Settings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t matrix[32];
    bool queriesHitTriggers = false;
    uint64_t version = 1;
    Settings() { std::fill(std::begin(matrix), std::end(matrix), 0xFFFFFFFFu); }
};

// A function-local static is built on first use, so the settings can be reached from another
// file's static initialiser whatever the initialisation order.
Settings& S() {
    static Settings settings;
    return settings;
}

// Guards both the row index and the shift count: the matrix has 32 rows, and shifting a 32-bit
// value by 32 or more is undefined.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// The global flag counts only for UseGlobal; Collide and Ignore override it.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
}

// The far end of a ray: at maxDistance, or for an unlimited ray just past everything in the
// scene (Bullet needs a finite segment).
float RayLength(PhysicsWorld::Impl& m, const glm::vec3& origin, float maxDistance) {
    if (std::isfinite(maxDistance)) return maxDistance;
    // With no bounds there is nothing to measure against, but the segment still needs a length
    // above zero.
    if (!m.sceneBoundsValid) return 1.0f;
    const Aabb& b = m.sceneBounds;
    float reach = 0.0f;
    // The three bits of i choose min or max per axis, so i = 5 (binary 101) is the corner with max
    // x, min y and max z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                               (i & 4) ? b.max.z : b.min.z);
        reach = std::max(reach, glm::length(corner - origin));
    }
    // The farthest corner bounds the distance to any point in the box, and the extra unit carries
    // the segment past it. From (0,0,0) with a box up to (3,4,0) the farthest corner is 5 away, so
    // the ray is 6 long.
    return reach + 1.0f;
}

// Slab test of the segment origin + t * delta, t in [0, tMax], against the box [lo, hi]:
// false when they miss; otherwise `enter` is where the segment enters the box and `axis` the
// slab it entered last (-1 when it starts inside).
template <class Vec>
bool SegmentSlabs(const Vec& origin, const Vec& delta, float tMax, const Vec& lo, const Vec& hi, float& enter,
                  int& axis) {
    // t is in units of delta: SegmentMeetsBox passes a unit direction and gets distances, HitBox
    // passes the whole segment with tMax 1 and gets a fraction.
    float t0 = 0.0f, t1 = tMax;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to the slab never crosses its planes, and dividing by a near-zero
        // delta would give huge or undefined values. It misses if it starts outside the slab;
        // otherwise this axis sets no limit.
        if (std::abs(delta[i]) < 1e-12f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        // For origin -5, delta 10 and a slab from -1 to 1 this gives a = 0.4 and b = 0.6. With a
        // negative delta the far plane comes out first, hence the swap.
        float a = (lo[i] - origin[i]) / delta[i], b = (hi[i] - origin[i]) / delta[i];
        if (a > b) std::swap(a, b);
        // The comparison is strict, so a start exactly on a face (a = 0) leaves axis at -1, just
        // like a start inside.
        if (a > t0) {
            t0 = a;
            axis = i;
        }
        t1 = std::min(t1, b);
        // Entering one slab after leaving another is a miss; equality passes, so grazing an edge
        // counts as a hit.
        if (t0 > t1) return false;
    }
    enter = t0;
    return true;
}

// Whether the segment from origin along unit dir for length meets the box.
bool SegmentMeetsBox(const glm::vec3& origin, const glm::vec3& dir, float length, const Aabb& box) {
    float enter;
    int axis;
    return SegmentSlabs(origin, dir, length, box.min, box.max, enter, axis);
}

// Ray test of the parked bodies the ray passes, at their current poses.
void RayTestParked(PhysicsWorld::Impl& m, const glm::vec3& origin, const glm::vec3& dir, float reach,
                   uint32_t mask, btCollisionWorld::RayResultCallback& callback) {
    const glm::vec3 end = origin + dir * reach;
    // For a slanted ray this box is far larger than the ray itself, so each candidate is tested
    // again below.
    const Aabb region{glm::min(origin, end), glm::max(origin, end)};
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(end));
    m.ForEachParkedCandidate(mask, region, [&](BodyRec& b) {
        // The radius is half the diagonal of the shape's local box, so a cube of that half-size
        // around the turned centre holds the body at any rotation. It costs no more than a slab
        // test to rule out the full shape test.
        const glm::vec3 c = b.current.position + b.current.rotation * b.boundCentre;
        if (!SegmentMeetsBox(origin, dir, reach,
                             Aabb{c - glm::vec3(b.boundRadius), c + glm::vec3(b.boundRadius)}))
            return;
        btCollisionWorld::rayTestSingle(from, to, b.object.get(), b.shape, b.current.ToBt(), callback);
    });
}

// Collects the hits of one ray. With `all` unset it keeps the nearest hit and shrinks
// m_closestHitFraction so that farther objects are cut off; with `all` set the fraction stays put
// and every reported hit is stored. rayFrom and rayTo must be set before the test, since HitBox
// reads them.
struct RayCallback : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
        int part;
    };
    PhysicsWorld::Impl& m;
    uint32_t mask;
    bool triggers;
    bool all;
    // At most one entry in nearest mode; in `all` mode, the order of testing rather than of
    // distance.
    std::vector<Hit> hits;

    RayCallback(PhysicsWorld::Impl& impl, uint32_t layerMask, bool hitTriggers, bool collectAll)
        : m(impl), mask(layerMask), triggers(hitTriggers), all(collectAll) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!m.QueryAccepts(object, mask, triggers)) return false;
        // Bullet casts a ray at a box as a convex sweep, which lands up to a centimetre off the
        // face on a long ray; a static box (level geometry a body stands on) is met exactly.
        if (object->isStaticObject() && object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
            return !const_cast<RayCallback*>(this)->HitBox(*object);
        return true;
    }

    // The slab test of the ray against a box object; false (Bullet's own test then runs) when
    // the ray starts inside it.
    bool HitBox(const btCollisionObject& object) {
        // Taking both ends of the ray into the box's local space makes the box axis-aligned. A
        // rigid transform keeps the ratio along the segment, so `enter` is directly comparable
        // with Bullet's hit fractions.
        const auto& box = *static_cast<const btBoxShape*>(object.getCollisionShape());
        const btTransform inverse = object.getWorldTransform().inverse();
        const btVector3 a = inverse * rayFrom, d = inverse * rayTo - a;
        const btVector3 half = box.getHalfExtentsWithMargin();
        float enter;
        int axis;
        // True means the box is dealt with, not that it was hit: on a miss needsCollision then
        // refuses it and Bullet does not test it again.
        if (!SegmentSlabs(a, d, 1.0f, -half, half, enter, axis)) return true;
        if (axis < 0) return false;
        btVector3 normal(0, 0, 0);
        // The face entered looks against the ray: moving towards +x (d[0] > 0) it meets the -x
        // face, with normal (-1, 0, 0).
        normal[axis] = d[axis] > 0 ? -1 : 1;
        btCollisionWorld::LocalRayResult r(&object, nullptr, object.getWorldTransform().getBasis() * normal,
                                           enter);
        addSingleResult(r, true);
        return true;
    }

    btVector3 rayFrom{0, 0, 0}, rayTo{0, 0, 0};

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // HitBox comes here without comparing distances first, so farther hits are dropped here.
        // With a nearest hit at 0.25, a box entered at 0.4 changes nothing.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a compound shape Bullet puts the child's index in m_triangleIndex, which ColliderFor
        // uses to pick the collider. Without shape info the part is -1.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            // Returning the unchanged fraction keeps Bullet from clipping the ray, so objects
            // behind this one are still reported.
            hits.push_back({r.m_collisionObject, static_cast<float>(r.m_hitFraction), normal, part});
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, {r.m_collisionObject, static_cast<float>(r.m_hitFraction), normal, part});
        return r.m_hitFraction;
    }
};

// Receives contact points between a probe object and the world. `any` records that something
// overlaps; `out`, when given, also gathers the colliders. `stopAtFirst` refuses further
// candidates once there is an answer.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    PhysicsWorld::Impl& m;
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    bool stopAtFirst;
    std::vector<Collider*>* out;
    bool any = false;

    OverlapCallback(PhysicsWorld::Impl& impl, const btCollisionObject* self, uint32_t layerMask,
                    bool hitTriggers, bool first, std::vector<Collider*>* results)
        : m(impl), query(self), mask(layerMask), triggers(hitTriggers), stopAtFirst(first), out(results) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (stopAtFirst && any) return false;
        return m.QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // A positive distance is a gap between the surfaces. Zero is touching and counts as an
        // overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either object of the pair, so the other object and its part
        // index are taken from whichever side is not the probe.
        const bool queryIsA = a->getCollisionObject() == query;
        const btCollisionObject* other = queryIsA ? b->getCollisionObject() : a->getCollisionObject();
        any = true;
        // A shape can give several contact points; the search keeps each collider in the list
        // once, whatever the caller's list size costs in a linear scan.
        if (out)
            if (Collider* c = m.ColliderFor(other, queryIsA ? indexB : indexA))
                if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

// Shared by the sphere checks and overlaps. The probe lives on the stack and is never added to the
// world, so it leaves nothing behind. Without a world or with a negative radius the answer is
// false and `out` is untouched.
bool Overlap(const glm::vec3& position, float radius, uint32_t mask, QueryTriggerInteraction q, bool first,
             std::vector<Collider*>* out) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || radius < 0) return false;
    PhysicsWorld::Impl& m = world->Internal();
    m.PrepareQuery(mask);
    // A radius of zero is allowed as a point test; the tiny minimum gives Bullet a sphere with
    // some size.
    btSphereShape sphere(std::max(radius, 1e-5f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback callback(m, &probe, mask, HitTriggers(q), first, out);
    m.world->contactTest(&probe, callback);
    const Aabb region{position - glm::vec3(radius), position + glm::vec3(radius)};
    m.ForEachParkedCandidate(mask, region, [&](BodyRec& b) {
        // contactPairTest does not ask needsCollision, so the early stop has to be repeated here.
        if (first && callback.any) return;
        // Narrow tests read the body's own pose, which parking leaves behind.
        b.object->setWorldTransform(b.current.ToBt());
        m.world->contactPairTest(&probe, b.object.get(), callback);
    });
    return callback.any;
}

} // namespace

// ---------------------------------------------------------------- settings

glm::vec3 Physics::GetGravity() { return S().gravity; }

void Physics::SetGravity(const glm::vec3& gravity) {
    S().gravity = gravity;
    ++S().version;
}

// Writes both halves of the matrix so a lookup gives the same answer from either layer. Turning
// off 3 and 5 clears bit 5 of row 3 and bit 3 of row 5; with a equal to b both writes hit the same
// bit.
void Physics::SetLayerCollision(int a, int b, bool collide) {
    BS_ASSERT(ValidLayer(a) && ValidLayer(b));
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    uint32_t* m = S().matrix;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    ++S().version;
}

bool Physics::GetLayerCollision(int a, int b) {
    BS_ASSERT(ValidLayer(a) && ValidLayer(b));
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (S().matrix[a] >> b) & 1u;
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    BS_ASSERT(ValidLayer(layer));
    return ValidLayer(layer) ? S().matrix[layer] : 0u;
}

// Resets the matrix only; gravity and the trigger flag keep their values.
void Physics::ResetLayerCollisions() {
    std::fill(std::begin(S().matrix), std::end(S().matrix), 0xFFFFFFFFu);
    ++S().version;
}

uint64_t Physics::SettingsVersion() { return S().version; }

bool Physics::QueriesHitTriggers() { return S().queriesHitTriggers; }

// No version change is needed, because HitTriggers reads the flag anew for each query.
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

// Uses Find rather than Get, so a call without a physics world does nothing instead of creating
// one.
void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

// ---------------------------------------------------------------- queries

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    const float length = glm::length(direction);
    // Written as a negation so that a NaN distance is refused too, while infinity passes and is
    // cut to a finite reach by RayLength. On any false return `hit` keeps its old contents.
    if (!world || length < 1e-12f || !(maxDistance > 0)) return false;
    PhysicsWorld::Impl& m = world->Internal();
    m.PrepareQuery(layerMask);
    const glm::vec3 dir = direction / length;
    const float reach = RayLength(m, origin, maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback callback(m, layerMask, HitTriggers(triggers), false);
    callback.rayFrom = from;
    callback.rayTo = to;
    m.world->rayTest(from, to, callback);
    // The same callback and the same end points are used, so fractions from both passes compare
    // directly and a parked body replaces the first pass's hit only if it is no farther away.
    RayTestParked(m, origin, dir, reach, layerMask, callback);
    if (callback.hits.empty()) return false;
    const RayCallback::Hit& h = callback.hits.front();
    // The fraction is relative to the finite segment, not to maxDistance, which may be infinite.
    // With a reach of 20, a fraction of 0.25 is a distance of 5.
    hit.distance = h.fraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(h.normal));
    hit.collider = m.ColliderFor(h.object, h.part);
    hit.rigidbody = m.RigidbodyFor(h.object);
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld* world = PhysicsWorld::Find();
    const float length = glm::length(direction);
    if (!world || length < 1e-12f || !(maxDistance > 0)) return out;
    PhysicsWorld::Impl& m = world->Internal();
    m.PrepareQuery(layerMask);
    const glm::vec3 dir = direction / length;
    const float reach = RayLength(m, origin, maxDistance);
    RayCallback callback(m, layerMask, HitTriggers(triggers), true);
    callback.rayFrom = ToBt(origin);
    callback.rayTo = ToBt(origin + dir * reach);
    m.world->rayTest(callback.rayFrom, callback.rayTo, callback);
    RayTestParked(m, origin, dir, reach, layerMask, callback);
    // Hits arrive in test order with the parked bodies last, so they need sorting. The order of
    // equal fractions is unspecified.
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const RayCallback::Hit& a, const RayCallback::Hit& b) { return a.fraction < b.fraction; });
    for (const RayCallback::Hit& h : callback.hits) {
        RaycastHit hit;
        hit.distance = h.fraction * reach;
        hit.point = origin + dir * hit.distance;
        hit.normal = glm::normalize(ToGlm(h.normal));
        hit.collider = m.ColliderFor(h.object, h.part);
        hit.rigidbody = m.RigidbodyFor(h.object);
        out.push_back(hit);
    }
    return out;
}

bool Physics::CheckSphere(const glm::vec3& position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    return Overlap(position, radius, layerMask, triggers, true, nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    Overlap(position, radius, layerMask, triggers, false, &out);
    return out;
}

void Physics::OverlapSphere(const glm::vec3& position, float radius, std::vector<Collider*>& results,
                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the search, so an early exit in Overlap leaves an empty list rather than the
    // previous results.
    results.clear();
    Overlap(position, radius, layerMask, triggers, false, &results);
}

// ---------------------------------------------------------------- query support

void PhysicsWorld::Impl::PrepareQuery(uint32_t) {
    // Pending changes go in before the boxes are looked at, and both must precede the ray or
    // contact test, which picks its candidates by those boxes. Later queries skip the update until
    // something clears aabbsFresh, as Renew does.
    Flush();
    if (!aabbsFresh) {
        // The broadphase boxes still date from before the step's integration.
        world->updateAabbs();
        aabbsFresh = true;
    }
}

// The filter for Bullet's pass. Parked bodies are refused because the callers test them separately
// through ForEachParkedCandidate.
bool PhysicsWorld::Impl::QueryAccepts(const btCollisionObject* object, uint32_t layerMask,
                                      bool hitTriggers) const {
    // The user index is the slot in `bodies`; a negative one marks an object without a record.
    const int index = object->getUserIndex();
    if (index < 0) return false;
    const BodyRec& b = bodies[static_cast<size_t>(index)];
    // A body on layer 2 under the default ray mask, which lacks bit 2, gives zero here and is
    // refused.
    if (!b.used || !b.collides || b.parked || !(layerMask & (1u << b.layer))) return false;
    return hitTriggers || b.kind != BodyKind::Trigger;
}

// Null when the object has no live record, or when `part` names no child of a body with several
// colliders, such as -1. With a single collider ColliderAt ignores the part.
Collider* PhysicsWorld::Impl::ColliderFor(const btCollisionObject* object, int part) const {
    const int index = object->getUserIndex();
    if (index < 0) return nullptr;
    const BodyRec& b = bodies[static_cast<size_t>(index)];
    if (!b.used) return nullptr;
    // A part index only means a compound child for a compound shape.
    const int32_t c = ColliderAt(b, b.compound ? part : 0);
    return c >= 0 ? colliders[static_cast<size_t>(c)].collider : nullptr;
}

Rigidbody* PhysicsWorld::Impl::RigidbodyFor(const btCollisionObject* object) const {
    const int index = object->getUserIndex();
    if (index < 0) return nullptr;
    const BodyRec& b = bodies[static_cast<size_t>(index)];
    if (b.rigidbody) return b.rigidbody;
    // A trigger has a record of its own, so its rigid body is found through the body it is
    // attached to. Static colliders and unattached triggers give null.
    if (b.kind == BodyKind::Trigger && b.attachedBody >= 0)
        return bodies[static_cast<size_t>(b.attachedBody)].rigidbody;
    return nullptr;
}

} // namespace eng
