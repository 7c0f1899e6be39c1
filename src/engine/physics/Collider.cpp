/*
 * Keeps a collider entered in the physics world while it is enabled: enabling registers it, while
 * disabling and destruction take it out of the world that its stored id still resolves to, if
 * there is one.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::~Collider() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->Unregister(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->Unregister(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    // The world's own record is preferred; without a world the nearest Rigidbody is looked up in
    // the object hierarchy.
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) return world->AttachedRigidbody(*this);
    return GetComponentInParent<Rigidbody>();
}

} // namespace eng
