// Contact reports: the step's manifolds turned into enter, stay and exit calls on the
// components of both sides.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Profile.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PhysicsWorldMath.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_math;

namespace {

// The angular velocity turning `from` into `to` over dt seconds.
glm::vec3 AngularVelocity(const glm::quat& from, const glm::quat& to, float dt) {
    glm::quat d = to * glm::inverse(from);
    if (d.w < 0) d = -d;
    const glm::vec3 v(d.x, d.y, d.z);
    const float s = glm::length(v);
    if (s < 1e-9f || dt <= 0) return glm::vec3(0.0f);
    return v / s * (2.0f * std::atan2(s, d.w) / dt);
}

} // namespace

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

} // namespace eng
