/*
 * Enters the force in the physics world while enabled; disabling resets its handle even when no
 * world resolves.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

void ConstantForce::OnEnable() { PhysicsWorld::Get().Register(*this); }

void ConstantForce::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->Unregister(*this);
    _slot = -1;
    _physics = 0;
}

} // namespace eng
