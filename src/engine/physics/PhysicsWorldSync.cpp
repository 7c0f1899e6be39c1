// The physics world's sync with the scene: picking up changed components before a step,
// pushing transforms and velocities into Bullet, and writing the results back after it.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Profile.h"
#include "engine/core/Time.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PhysicsWorldMath.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_math;

namespace {

// A parked body's colliders are checked for changes one step in this many.
constexpr int64_t kParkedPollPeriod = 16;
// How many bodies ahead the kinematic pass asks for their transforms.
constexpr size_t kPrefetchAhead = 8;

// SameScale on squared scales (twice the relative error). Those read from a turning parent's
// matrix wander in their last bits from step to step, which is no change of the collider's size.
bool SameScaleSq(const glm::vec3& a, const glm::vec3& b) { return SameScale(a, b, 2e-5f); }

// A root gives 0 and its child 1, so an ancestor's number is below that of its descendants.
// SyncOutputs sorts on this to write parents first.
int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->GetParent(); p; p = p->GetParent()) ++depth;
    return depth;
}

} // namespace

// ---------------------------------------------------------------- picking up changes

void PhysicsWorld::Impl::QueueBuild(int32_t body) {
    BodyRec& b = bodies[static_cast<size_t>(body)];
    // The flag keeps a body in the queue once however often it is asked for. While it is set
    // PollRigidbody returns false, so SyncInputs leaves the kinematic or dynamic body alone until
    // Flush has built it.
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
    // A record whose joint is gone is ignored, so stale indices in waitingJoints do no harm when
    // Flush hands them all to this method.
    if (j.queued || !j.joint) return;
    j.queued = true;
    jointQueue.push_back(joint);
}

// Runs from Flush when the settings version has moved on. A change of any of the 32 matrix rows
// queues every body in the world for refiltering. Dynamic bodies get their gravity again and are
// woken either way, since a sleeping body would not react to the new value.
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

// Works off the queues in order of dependence: Resolve can queue builds, and builds can let
// waiting joints go ahead. The loops go by index and reread the size, so an entry added to a queue
// while it is being walked is still reached.
void PhysicsWorld::Impl::Flush() {
    if (settingsVersion != Physics::SettingsVersion()) ApplySettings();
    // Owners first (they decide which bodies need building), then bodies, then what
    // depends on the bodies.
    for (size_t i = 0; i < resolveQueue.size(); ++i) {
        const int32_t c = resolveQueue[i];
        ColliderRec& rec = colliders[static_cast<size_t>(c)];
        // Entries are not taken out of the queue when their record goes away or has already been
        // handled; the missing collider or the cleared flag makes them be skipped here. The other
        // queues work the same way.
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
        // Cleared before the build, so that a request made for this body during Build is queued
        // again instead of being swallowed by the flag.
        b.queuedBuild = false;
        Build(bi);
        built = true;
        ++builds;
    }
    buildQueue.clear();
    retiredShapes.clear();
    retiredMeshes.clear();
    // A waiting joint is only tried again once some body has been built. This has to come before
    // jointQueue is swapped out below, or the joints would wait for another Flush.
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
    // Joints are built from a swapped-out list, so one queued again by BuildJoint lands in the now
    // empty jointQueue and waits for the next Flush instead of being retried here without end.
    pending.swap(jointQueue);
    for (int32_t ji : pending) {
        JointRec& j = joints[static_cast<size_t>(ji)];
        if (!j.joint || !j.queued) continue;
        j.queued = false;
        BuildJoint(ji);
    }
}

// Returns true when a change has been queued; the caller then skips the body and must see to a
// Flush. The body index spreads the parked bodies' turns over the steps: with step - pollBase at
// 4, body 12 is looked at (16 % 16 is 0), body 11 one step later, and body 12 again at 20.
bool PhysicsWorld::Impl::PollColliders(int32_t bi) {
    BodyRec& b = bodies[static_cast<size_t>(bi)];
    // A parked body's colliders are looked at in turn, one step in kParkedPollPeriod: nothing
    // collides with it meanwhile, and the step after it wakes sees any change.
    if (b.parked && (bi + step - pollBase) % kParkedPollPeriod != 0) return false;
    const int32_t* parts = b.ownCollider >= 0 ? &b.ownCollider : b.colliders.data();
    const size_t count = b.ownCollider >= 0 ? 1 : b.colliders.size();
    for (size_t i = 0; i < count; ++i) {
        ColliderRec& c = colliders[static_cast<size_t>(parts[i])];
        const Collider& col = *c.collider;
        // A changed trigger flag may move the collider to another body, so it goes to Resolve.
        // Friction, bounciness and geometry leave the owner as it is and only need the body built
        // again.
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

// False means only that a build is already queued and the body should be left until Flush. Changed
// fields are applied on the spot and a changed layer is queued for refiltering, and both still
// return true.
bool PhysicsWorld::Impl::PollRigidbody(int32_t bi) {
    BodyRec& b = bodies[static_cast<size_t>(bi)];
    if (b.queuedBuild) return false;
    // A parked body's layer is looked at in turn, like its colliders, and when it wakes.
    if (!b.parked || (bi + step - pollBase) % kParkedPollPeriod == 0) {
        const int layer = b.transform->GetGameObject().GetLayer();
        if (layer != b.layer) {
            b.layer = static_cast<uint8_t>(layer);
            QueueRefilter(bi);
        }
    }
    // isKinematic and detectCollisions announce themselves (SettingChanged); the other
    // fields only shape a dynamic body, and a switch to dynamic reads them all.
    if (b.kind != BodyKind::Dynamic) return true;
    // Read only after the check for a dynamic body: SyncInputs also calls this for the fixed list,
    // whose bodies Resolve creates from a collider alone.
    const Rigidbody& rb = *b.rigidbody;
    const RigidbodyShadow& s = b.shadow;
    if (rb.mass != s.mass || rb.drag != s.drag || rb.angularDrag != s.angularDrag ||
        rb.useGravity != s.useGravity || static_cast<uint32_t>(rb.constraints) != s.constraints ||
        static_cast<int>(rb.collisionDetectionMode) != s.detectionMode)
        ApplyRigidbodyFields(b, false);
    return true;
}

// Climbs from the collider's own object, so the nearest Rigidbody wins: with one on the parent and
// one on the root, the parent's is taken. A Rigidbody without a body record is passed over and the
// climb goes on. The result is an index into bodies, or -1 when the collider has no owner.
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
    // A static or trigger body exists for its one collider and goes with it. A Rigidbody's body
    // stays, loses the part from its list and is built again without it.
    if (b.ownCollider == ci) {
        FreeBody(bi);
        return;
    }
    auto& parts = b.colliders;
    parts.erase(std::remove(parts.begin(), parts.end(), ci), parts.end());
    QueueBuild(bi);
}

// Picks the body a collider belongs to and does nothing if it is already there. A trigger gets a
// body of its own that remembers its owner in attachedBody; a solid collider joins its owner's
// body, or gets a static one if it has none. Turning a Rigidbody's collider into a trigger thus
// detaches it, queues the owner's rebuild and creates a trigger body attached to that owner.
void PhysicsWorld::Impl::Resolve(int32_t ci) {
    ColliderRec& c = colliders[static_cast<size_t>(ci)];
    Collider& col = *c.collider;
    const int32_t owner = FindOwnerBody(col);
    if (col.isTrigger) {
        if (c.body >= 0 && bodies[static_cast<size_t>(c.body)].kind == BodyKind::Trigger) {
            BodyRec& t = bodies[static_cast<size_t>(c.body)];
            // The trigger keeps its body when only the Rigidbody above it has changed; redoing the
            // filter is enough.
            if (t.attachedBody != owner) {
                t.attachedBody = owner;
                QueueRefilter(c.body);
            }
            return;
        }
        Detach(ci);
        const int32_t bi = NewBody(BodyKind::Trigger, col.GetTransform());
        // The record is fetched by index, because a vector that grows in NewBody moves its
        // elements and a reference taken earlier would dangle.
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

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::PushVelocity(BodyRec& b) {
    // Velocities are pushed by difference: PullVelocity leaves the component and its shadow equal,
    // so a mismatch means something has assigned a new value since. Without a mismatch Bullet's
    // velocity stays untouched and a sleeping body is not woken.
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

// Component and shadow are always written together, which is what lets PushVelocity recognise
// later assignments. Bodies that are not dynamic read as zero, so no old velocity is left over
// after a switch to kinematic.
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

// Brings the records, and for fixed and dynamic bodies Bullet's objects too, up to date with the
// scene. A body with a queued structural change is skipped and left to the Flush after the loops.
// With applyForces false, as SyncTransforms calls it, gathered forces stay in the records for the
// next real step.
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
        // Size is checked before the pose because it is part of the built shape: a moved collider
        // only needs a new transform, a rescaled one needs a build.
        if (!SameScale(AbsScale(t), colliders[static_cast<size_t>(b.ownCollider)].scale)) {
            QueueBuild(bi);
            structural = true;
            continue;
        }
        if (SamePose(pose, b.synced)) continue;
        b.synced = pose;
        b.previous = b.current;
        // synced is the object's pose, current the pose of its centre of mass. An unrotated object
        // at (2,0,0) with comOffset (0,1,0) has its body at (2,1,0); WriteTransform applies the
        // opposite offset on the way back.
        b.current = pose * Pose{b.comOffset, {1, 0, 0, 0}};
        b.object->setWorldTransform(b.current.ToBt());
        b.object->setInterpolationWorldTransform(b.current.ToBt());
        // Gate reads this box for fixed bodies without measuring it again, so it has to follow
        // every move made here.
        b.box = ShapeBox(*b.shape, b.current.ToBt());
        if (b.kind == BodyKind::Static) world->updateSingleAabb(b.object.get());
    }
    // Kinematic bodies are mostly siblings (a ragdoll's bones): their parent's pose is read once.
    const Transform* parent = nullptr;
    // A null parent is a valid entry, that of a root, so this flag and not the pointer tells
    // whether the values below have been read.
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
        // Done even when nothing moved, so that a body that has stopped gets a sweep of zero
        // length. Gate spans its box from previous to current, and Unpark starts Bullet from
        // previous.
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
            // The move is given in world space and stored in the parent's: with an unrotated,
            // unscaled parent at (10,0,0), a move to (12,0,0) becomes the local position (2,0,0).
            t.SetLocalPosition(glm::vec3(parentInverse * glm::vec4(b.move.position, 1.0f)));
            const glm::quat local = glm::normalize(parentInverseRotation * b.move.rotation);
            if (t.GetLocalRotation() != local) t.SetLocalRotation(local);
            if (t.ChildCount() > 0) parentRead = false; // its children read its new pose
            // Set by hand so that the block below surely runs and takes synced and current from
            // what the transform now holds.
            t.hasChanged = true;
        }
        if (t.hasChanged) {
            t.hasChanged = false;
            const glm::vec3 ls = t.GetLocalScale();
            // Comparing squares saves the roots: a parent scaled by 2 and a local scale of 3 give
            // 4 * 3 * 3 = 36, the square of the world scale 6.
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
        // A teleport has no path, so previous is pulled up to current and Bullet derives no
        // velocity from the jump. A parked body needs no interpolation transform here, as Unpark
        // sets it from previous.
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
            // WriteTransform clears hasChanged, so a flag found here comes from elsewhere; the
            // pose is still compared, since a body must not be woken or lose its sweep over a
            // write that moved nothing.
            if (!SamePose(pose, b.synced)) {
                b.synced = pose;
                b.current = b.previous = pose * Pose{b.comOffset, {1, 0, 0, 0}};
                body->setWorldTransform(b.current.ToBt());
                body->setInterpolationWorldTransform(b.current.ToBt());
                body->activate(true);
                // Gate keeps a sleeping body's old box for as long as this is true, so a moved
                // body has to drop it.
                b.boxValid = false;
            }
        }
        PushVelocity(b);
        // Taken after PushVelocity, so it is the velocity the body enters the step with, fresh
        // assignments included.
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
    // Waits until the three loops are done, because resolving and building may create or free
    // bodies while the lists are being walked. It comes before the constant forces, so those act
    // on the rebuilt bodies.
    if (structural) Flush();
    if (!applyForces) return;
    for (ConstantForce* f : forces) {
        if (!f->IsActiveAndEnabled()) continue;
        Rigidbody* rb = f->GetComponent<Rigidbody>();
        BodyRec* b = rb ? BodyOf(*rb) : nullptr;
        if (!b || b->kind != BodyKind::Dynamic || !b->inWorld) continue;
        auto* body = static_cast<btRigidBody*>(b->object.get());
        const glm::quat rotation = b->current.rotation;
        // The relative part turns with the body: rotated 90 degrees about z, a relativeForce of
        // (1,0,0) pushes along (0,1,0). A sum of zero is skipped below so that it does not keep
        // the body awake.
        const glm::vec3 force = f->force + rotation * f->relativeForce;
        const glm::vec3 torque = f->torque + rotation * f->relativeTorque;
        if (glm::dot(force, force) == 0 && glm::dot(torque, torque) == 0) continue;
        body->applyCentralForce(ToBt(force));
        body->applyTorque(ToBt(torque));
        body->activate(true);
    }
}

void PhysicsWorld::Impl::SyncOutputs() {
    writeOrder.clear();
    bool nested = false;
    for (int32_t bi : lists[kDynamic]) {
        BodyRec& b = bodies[static_cast<size_t>(bi)];
        PullVelocity(b);
        const Pose pose = Pose::FromBt(b.object->getWorldTransform());
        // A body at rest ends here, and its transform is neither written nor flagged.
        if (SamePose(pose, b.current)) continue;
        b.current = pose;
        // Interpolated bodies have their new pose recorded but not written; WriteInterpolated
        // places Interpolate ones between previous and current.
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
        // Pairs compare by depth, then by position. A child listed before its root gives (1,0) and
        // (0,1), which sort to (0,1), (1,0), so the root is written first.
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
    // Our own write must not look like a move by the game, or the next SyncInputs would take it
    // for a new pose to push into Bullet.
    t.hasChanged = false;
}

void PhysicsWorld::Impl::WriteInterpolated() {
    const float fixed = Time::FixedDeltaTime();
    float alpha = 1.0f;
    // The share of the current fixed step that has passed: with steps of 0.02, a time of 1.03 and
    // the last step at 1.02, alpha is 0.5 and the body is shown halfway. The clamp keeps it from
    // running past current, and without a positive step length the current pose is used.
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

// The order matters: Flush makes the body lists current for SyncInputs, which sets the poses Gate
// measures, and Gate decides which kinematic bodies are in Bullet's world before it steps.
// SyncOutputs then reads the results. A step of zero or less changes nothing.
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
        // With no substeps allowed, Bullet advances once by exactly dt and keeps no leftover time
        // of its own.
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
    // builds only counts up, so the difference from the last report is what was built since: 40
    // against 37 gives 3, builds made through SyncTransforms included.
    _stats.bodiesBuilt = static_cast<int>(m.builds - m.buildsReported);
    m.buildsReported = m.builds;
    _stats.rigidbodies = static_cast<int>(m.lists[Impl::kKinematic].size() + m.lists[Impl::kDynamic].size());
    _stats.staticColliders = 0;
    for (int32_t bi : m.lists[Impl::kFixed])
        _stats.staticColliders += m.bodies[static_cast<size_t>(bi)].kind == BodyKind::Static;
}

void PhysicsWorld::Update() { _impl->WriteInterpolated(); }

// Lets queries see moved transforms without a step. SyncInputs only updates the records of
// kinematic bodies, whose motion target Gate normally sets, so the loop below hands their poses to
// Bullet itself.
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

} // namespace eng
