/*
 * Names the project's layers, sets gravity and rebuilds the collision matrix by clearing every
 * pair and then allowing the chosen ones. Clearing has to come first, both to keep the allowed
 * pairs and to drop settings left from before.
 */
#include "content/PhysicsLayers.h"

#include <initializer_list>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "foundation/LayerName.h"

namespace {
void Collide(int layer, std::initializer_list<int> with) {
    for (int other : with) eng::Physics::SetLayerCollision(layer, other, true);
}
} // namespace

void ApplyProjectPhysicsSettings() {
    using L = PhysicsLayers;
    eng::Layers::Define(L::Ground, std::string(L::GroundName));
    eng::Layers::Define(L::BlueUnit, std::string(LayerName::BlueUnit));
    eng::Layers::Define(L::RedUnit, std::string(LayerName::RedUnit));
    eng::Layers::Define(L::BlueRagdoll, std::string(LayerName::BlueRagdoll));
    eng::Layers::Define(L::RedRagdoll, std::string(LayerName::RedRagdoll));
    eng::Layers::Define(L::BlueWeapon, std::string(LayerName::BlueWeapon));
    eng::Layers::Define(L::RedWeapon, std::string(LayerName::RedWeapon));
    eng::Layers::Define(L::Dead, std::string(LayerName::Dead));

    eng::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    // Starting b at a visits each pair once, including a layer with itself. This relies on
    // SetLayerCollision treating both orders of a pair alike.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) eng::Physics::SetLayerCollision(a, b, false);

    // Layer 5 is left out, so UI keeps the cleared state and collides with nothing.
    const std::initializer_list<int> builtIn = {0, 1, 2, 3, 4, 6, 7};
    for (int a : builtIn) {
        Collide(a, builtIn);
        Collide(a, {L::Ground, L::BlueUnit, L::RedUnit, L::Dead});
    }
    Collide(L::Ground, {L::BlueUnit, L::RedUnit, L::BlueWeapon, L::RedWeapon, L::Dead});
    // Pairs already allowed above, such as Ground with BlueUnit, are not repeated from the other
    // side.
    Collide(L::BlueUnit, {L::BlueUnit, L::RedUnit});
    Collide(L::RedUnit, {L::RedUnit});
    Collide(L::BlueRagdoll, {L::RedWeapon});
    Collide(L::RedRagdoll, {L::BlueWeapon});
    Collide(L::Dead, {L::BlueWeapon, L::RedWeapon});
}
