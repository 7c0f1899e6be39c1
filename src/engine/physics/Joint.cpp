/*
 * Registers the joint with the physics world on enabling, and unregisters it on disabling or
 * destruction if its world still resolves.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

Joint::~Joint() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->Unregister(*this);
}

void Joint::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Joint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Resolve(_physics)) world->Unregister(*this);
}

} // namespace eng
