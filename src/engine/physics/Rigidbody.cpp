/*
 * Hands a body's pose, force and sleep requests to the physics world that simulates it. Each call
 * resolves `_physics` afresh, and a null result selects the fallback: the Transform for poses, the
 * `velocity` field for impulses, nothing for sleep. Enabling registers the body; disabling or
 * destroying it unregisters it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Assigning the value already held returns early, so the world hears only of real changes. The new
// value is stored before the call because SettingChanged receives just the body and can read the
// setting only from there.
template <>
RigidbodySetting<bool>& RigidbodySetting<bool>::operator=(bool value) {
    if (value == _value) return *this;
    _value = value;
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_owner->_physics)) world->SettingChanged(*_owner);
    return *this;
}

Rigidbody::~Rigidbody() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->Unregister(*this);
}

// Registration goes through Get(), whereas the other methods look the world up by `_physics`,
// which starts at 0 and is never assigned in this class; PhysicsWorld has access to it as a
// friend.
void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->Unregister(*this);
}

glm::vec3 Rigidbody::GetPosition() const {
    glm::vec3 position;
    glm::quat rotation;
    // Both locals start without a value and are read only when SimulatedPose returns true;
    // otherwise the transform answers.
    if (const PhysicsWorld* world = PhysicsWorld::Resolve(_physics);
        world && world->SimulatedPose(*this, position, rotation))
        return position;
    return GetTransform().GetPosition();
}

glm::quat Rigidbody::GetRotation() const {
    glm::vec3 position;
    glm::quat rotation;
    if (const PhysicsWorld* world = PhysicsWorld::Resolve(_physics);
        world && world->SimulatedPose(*this, position, rotation))
        return rotation;
    return GetTransform().GetRotation();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics))
        world->SetPose(*this, &position, nullptr, false);
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics))
        world->SetPose(*this, nullptr, &rotation, false);
    else
        GetTransform().SetRotation(rotation);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics))
        world->SetPose(*this, &position, nullptr, true);
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics))
        world->SetPose(*this, nullptr, &rotation, true);
    else
        GetTransform().SetRotation(rotation);
}

void Rigidbody::Move(const glm::vec3& position, const glm::quat& rotation) {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) {
        // One request carries both halves, so the world gets the whole pose together.
        world->SetPose(*this, &position, &rotation, true);
    } else {
        GetTransform().SetPosition(position);
        GetTransform().SetRotation(rotation);
    }
}

glm::vec3 Rigidbody::GetWorldCenterOfMass() const {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) return world->WorldCenterOfMass(*this);
    return GetTransform().GetPosition();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) {
        world->AddForce(*this, force, nullptr, static_cast<int>(mode));
    } else if (!isKinematic) {
        // The floor avoids dividing by zero: an impulse of 10 adds 5 at mass 2, but 10000 at mass
        // 0. Force and Acceleration change nothing here, having no step to be spread over.
        const float m = mass > 0 ? mass : 1e-3f;
        if (mode == ForceMode::Impulse) velocity += force / m;
        if (mode == ForceMode::VelocityChange) velocity += force;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics))
        world->AddTorque(*this, torque, static_cast<int>(mode));
}

// Without a world the point is dropped and the force acts as a plain AddForce, with no turning.
void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics))
        world->AddForce(*this, force, &position, static_cast<int>(mode));
    else
        AddForce(force, mode);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* world = PhysicsWorld::Resolve(_physics);
    // A body without a world reads as awake.
    return world && world->IsSleeping(*this);
}

bool Rigidbody::IsParked() const {
    const PhysicsWorld* world = PhysicsWorld::Resolve(_physics);
    return world && world->IsParked(*this);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->Sleep(*this);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->WakeUp(*this);
}

} // namespace eng
