// The physics world's entry points for components: registration of bodies, colliders,
// forces and joints, poses, forces and sleep.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PhysicsWorldMath.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_math;

// ---------------------------------------------------------------- component entry points

void PhysicsWorld::Register(Rigidbody& rb) {
    Impl& m = *_impl;
    // A second call for a component that already has a body record changes nothing.
    if (m.BodyOf(rb)) return;
    const int32_t slot =
        m.NewBody(rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic, rb.GetTransform());
    m.bodies[static_cast<size_t>(slot)].rigidbody = &rb;
    rb._slot = slot;
    // The slot counts only together with this stamp: other methods here compare _physics with
    // _serial before they use _slot, so a slot handed out by another world is never used as an
    // index into this one's arrays.
    rb._physics = _serial;
    // Colliders below it may belong to it now.
    std::vector<Collider*>& below = m.collidersBelow;
    below.clear();
    rb.GetGameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        // Colliders not yet registered with this world are skipped; their own Register queues
        // them, and they look for their body then.
        if (c->_physics != _serial || c->_slot < 0) continue;
        ColliderRec& rec = m.colliders[static_cast<size_t>(c->_slot)];
        // The flag keeps a collider in the queue at most once, however many changes ask for it.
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
    // Unlinks a collider from the body that is going away and queues it to find an owner again.
    // With body at -1, AttachedRigidbody searches for the owner instead of reading the old record.
    auto requeue = [&](int32_t ci) {
        ColliderRec& rec = m.colliders[static_cast<size_t>(ci)];
        rec.body = -1;
        if (!rec.queuedResolve) {
            rec.queuedResolve = true;
            m.resolveQueue.push_back(ci);
        }
    };
    for (int32_t ci : b->colliders) requeue(ci);
    // Trigger bodies are records of their own that name this body by slot. The link must go before
    // the slot is freed, or they would still report the removed body, or whichever one takes the
    // slot next.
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
    // A freed slot is reused before the array grows: with 5 records and slot 1 free the collider
    // gets slot 1, with none free it gets slot 5.
    if (!m.freeColliders.empty()) {
        slot = TakeLowestFree(m.freeColliders);
    } else {
        slot = static_cast<int32_t>(m.colliders.size());
        m.colliders.emplace_back();
    }
    ColliderRec& rec = m.colliders[static_cast<size_t>(slot)];
    rec = ColliderRec{};
    rec.collider = &collider;
    // The serial is new even when the slot is reused. Contact reporting builds its pair keys from
    // serials, so a collider in a reused slot is not mistaken for the one that touched something
    // there before.
    rec.serial = m.nextColliderSerial++;
    // No body is looked up here. While this flag is set, AttachedRigidbody works out the owner on
    // each call.
    rec.queuedResolve = true;
    m.resolveQueue.push_back(slot);
    collider._slot = slot;
    collider._physics = _serial;
}

void PhysicsWorld::Unregister(Collider& collider) {
    Impl& m = *_impl;
    if (collider._physics != _serial || collider._slot < 0) return;
    const int32_t slot = collider._slot;
    // Detach goes by the slot, so it has to run while the record still holds its links; the reset
    // comes further down.
    m.Detach(slot);
    // A body still in Bullet may point at the shape until its rebuild.
    ColliderRec& rec = m.colliders[static_cast<size_t>(slot)];
    // Moved out first, because resetting the record below would destroy the shape along with it.
    if (rec.shape) m.retiredShapes.push_back(std::move(rec.shape));
    if (rec.meshInterface) m.retiredMeshes.push_back(std::move(rec.meshInterface));
    m.colliders[static_cast<size_t>(slot)] = ColliderRec{};
    GiveBackFree(m.freeColliders, slot);
    collider._slot = -1;
    collider._physics = 0;
}

void PhysicsWorld::Register(ConstantForce& force) {
    if (force._physics == _serial) return;
    _impl->forces.push_back(&force);
    force._physics = _serial;
    // Forces sit in a plain list, so this is no index: Unregister finds the force by its address.
    force._slot = 0;
}

void PhysicsWorld::Unregister(ConstantForce& force) {
    auto& list = _impl->forces;
    // A force that is not in the list leaves it unchanged.
    list.erase(std::remove(list.begin(), list.end(), &force), list.end());
}

void PhysicsWorld::Register(Joint& joint) {
    Impl& m = *_impl;
    if (joint._physics == _serial && joint._slot >= 0) return;
    int32_t slot;
    if (!m.freeJoints.empty()) {
        slot = TakeLowestFree(m.freeJoints);
    } else {
        slot = static_cast<int32_t>(m.joints.size());
        m.joints.emplace_back();
    }
    JointRec& rec = m.joints[static_cast<size_t>(slot)];
    rec = JointRec{};
    rec.joint = &joint;
    joint._slot = slot;
    joint._physics = _serial;
    // The record starts without a constraint, and until one exists HingeAngle answers 0.
    m.QueueJoint(slot);
}

void PhysicsWorld::Unregister(Joint& joint) {
    Impl& m = *_impl;
    if (joint._physics != _serial || joint._slot < 0) return;
    const int32_t slot = joint._slot;
    JointRec& rec = m.joints[static_cast<size_t>(slot)];
    m.DestroyConstraint(rec);
    // The slot is taken out of both bodies' joint lists before it is given back, or a later joint
    // in the same slot would appear on bodies it does not connect. A negative index is a side
    // without a body record.
    for (int32_t body : {rec.bodyA, rec.bodyB}) {
        if (body < 0) continue;
        auto& list = m.bodies[static_cast<size_t>(body)].joints;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
    }
    rec = JointRec{};
    GiveBackFree(m.freeJoints, slot);
    joint._slot = -1;
    joint._physics = 0;
}

void PhysicsWorld::SettingChanged(Rigidbody& rb) {
    // Until the queued build is done, SetPose writes only the transform, while AddForce and
    // AddTorque flush the queue first.
    if (BodyRec* b = _impl->BodyOf(rb)) _impl->QueueBuild(static_cast<int32_t>(b - _impl->bodies.data()));
}

Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& collider) const {
    const Impl& m = *_impl;
    if (collider._physics != _serial || collider._slot < 0) return nullptr;
    const ColliderRec& rec = m.colliders[static_cast<size_t>(collider._slot)];
    // The stored link may be missing or out of date while the collider waits to be resolved, so
    // the owner is searched for directly.
    if (rec.body < 0 || rec.queuedResolve) {
        const int32_t owner = m.FindOwnerBody(collider);
        return owner >= 0 ? m.bodies[static_cast<size_t>(owner)].rigidbody : nullptr;
    }
    const BodyRec& b = m.bodies[static_cast<size_t>(rec.body)];
    if (b.rigidbody) return b.rigidbody;
    // A trigger body has no rigidbody itself; it leads to its owner through attachedBody.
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
    // A pending move is the starting point, so a position-only call and a rotation-only call in
    // the same step add up. Otherwise the pose comes from `current`, which sits at the centre of
    // mass: with comOffset (0,1,0), no rotation and current at (0,5,0), the object is at (0,4,0).
    Pose pose = b->kind == BodyKind::Kinematic && b->hasMove ? b->move
                                                             : b->current * Pose{-b->comOffset, {1, 0, 0, 0}};
    if (position) pose.position = *position;
    if (rotation) pose.rotation = glm::normalize(*rotation);
    if (b->kind == BodyKind::Kinematic) {
        // A sweep only stores the target and leaves the transform alone; SimulatedPose answers
        // with that target while hasMove is set.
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
    // Cleared because the lines below carry this change into the body themselves.
    t.hasChanged = false;
    b->synced = ReadPose(t);
    // Setting both poses alike leaves no motion between the old place and the new one.
    b->current = b->previous = b->synced * Pose{b->comOffset, {1, 0, 0, 0}};
    auto* body = static_cast<btRigidBody*>(b->object.get());
    body->setWorldTransform(b->current.ToBt());
    body->setInterpolationWorldTransform(b->current.ToBt());
    body->activate(true);
    // Both were worked out for the old pose.
    b->boxValid = false;
    m.aabbsFresh = false;
}

bool PhysicsWorld::SimulatedPose(const Rigidbody& rb, glm::vec3& position, glm::quat& rotation) const {
    // On false the two outputs are left untouched.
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
    // `current` is already the centre of mass, so no offset is applied; the fallback is the
    // object's own position.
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
        // Looked up again because the flush may change the records.
        b = m.BodyOf(rb);
    }
    const float mass = std::max(rb.mass, kMinMass);
    if (!b || !b->inWorld || b->queuedBuild) {
        if (rb.isKinematic) return;
        // With no body to push, an impulse goes into the component's velocity: force 10 on mass 2
        // adds 5. Force and Acceleration act over a step, so they are dropped here.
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
            // Acceleration is scaled by mass so that the mass cancels out: 3 on mass 2 is gathered
            // as force 6. An off-centre push also adds torque: arm (1,0,0) with force (0,10,0)
            // gives (0,0,10).
            const glm::vec3 f = mode == ForceMode::Force ? force : force * mass;
            b->force += f;
            if (at) b->torque += glm::cross(arm, f);
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // The impulse is applied between PushVelocity and PullVelocity to keep our velocity
            // and Bullet's in step.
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
    // Unlike an impulse in AddForce, torque for a body that is not dynamic or not in the world is
    // dropped, not kept on the component.
    if (!b || !b->inWorld || b->kind != BodyKind::Dynamic) return;
    auto* body = static_cast<btRigidBody*>(b->object.get());
    // The world inertia depends on the rotation, and setting a body's transform does not refresh
    // it, so it is brought up to date before it is read.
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
            // An impulse passes through the inertia, while a velocity change is added directly.
            // The angular factor then has to be applied by hand: a factor of (0,1,0) lets only the
            // y part through.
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
    // Bullet ignores this call for a body whose state is DISABLE_DEACTIVATION or
    // DISABLE_SIMULATION.
    body->setActivationState(ISLAND_SLEEPING);
    _impl->PullVelocity(*b);
}

void PhysicsWorld::WakeUp(Rigidbody& rb) {
    BodyRec* b = _impl->BodyOf(rb);
    if (!b || !b->inWorld || b->kind != BodyKind::Dynamic) return;
    // Activating also restarts Bullet's deactivation timer, so the body does not drop back to
    // sleep at once.
    b->object->activate(true);
}

float PhysicsWorld::HingeAngle(const HingeJoint& joint) const {
    const Impl& m = *_impl;
    if (joint._physics != _serial || joint._slot < 0) return 0.0f;
    const JointRec& j = m.joints[static_cast<size_t>(joint._slot)];
    // The cast gives null both for a constraint not built yet and for another kind, and the answer
    // is then 0. Bullet measures in radians: 1.5708 comes back as about 90.
    auto* hinge = dynamic_cast<btHingeConstraint*>(j.constraint.get());
    return hinge ? glm::degrees(static_cast<float>(hinge->getHingeAngle())) : 0.0f;
}

} // namespace eng
