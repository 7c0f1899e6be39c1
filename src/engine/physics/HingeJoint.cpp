/*
 * Reads the hinge's turn from the physics world, or zero when none resolves.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

float HingeJoint::GetAngle() const {
    const PhysicsWorld* world = PhysicsWorld::Resolve(_physics);
    return world ? world->HingeAngle(*this) : 0.0f;
}

} // namespace eng
