// The project's layers and collision matrix.
#include "content/PhysicsLayers.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "foundation/LayerName.h"

namespace {

// The collision matrix belongs to the physics as a whole, not to a world or a fixture. It is
// filled before each test and reset after it, so no other test in the process inherits the
// project's rules.
class PhysicsLayersTest : public ::testing::Test {
protected:
    PhysicsLayersTest() { ApplyProjectPhysicsSettings(); }
    ~PhysicsLayersTest() override { eng::Physics::ResetLayerCollisions(); }
};

TEST_F(PhysicsLayersTest, DefinesTheBattleLayersByName) {
    // These three are held to fixed numbers. The layers below are compared with the PhysicsLayers
    // constants instead, so they may be renumbered as long as the name and the constant move
    // together.
    EXPECT_EQ(eng::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(eng::Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(eng::Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(eng::Layers::NameToLayer("Ground"), PhysicsLayers::Ground);
    EXPECT_EQ(eng::Layers::NameToLayer(LayerName::BlueUnit), PhysicsLayers::BlueUnit);
    EXPECT_EQ(eng::Layers::NameToLayer(LayerName::RedUnit), PhysicsLayers::RedUnit);
    EXPECT_EQ(eng::Layers::NameToLayer(LayerName::BlueRagdoll), PhysicsLayers::BlueRagdoll);
    EXPECT_EQ(eng::Layers::NameToLayer(LayerName::RedRagdoll), PhysicsLayers::RedRagdoll);
    EXPECT_EQ(eng::Layers::NameToLayer(LayerName::BlueWeapon), PhysicsLayers::BlueWeapon);
    EXPECT_EQ(eng::Layers::NameToLayer(LayerName::RedWeapon), PhysicsLayers::RedWeapon);
    EXPECT_EQ(eng::Layers::NameToLayer(LayerName::Dead), PhysicsLayers::Dead);
}

TEST_F(PhysicsLayersTest, MatrixKeepsTheSidesApartByLayerAlone) {
    using L = PhysicsLayers;
    struct Pair {
        int a, b;
        bool collide;
    };
    // Each row is one unordered pair with its expected answer. A weapon, for example, meets the
    // other side's ragdoll but neither its own side's ragdoll nor the other side's unit body.
    const Pair pairs[] = {
        {L::BlueWeapon, L::RedRagdoll, true},
        {L::RedWeapon, L::BlueRagdoll, true},
        {L::BlueWeapon, L::BlueRagdoll, false},
        {L::RedWeapon, L::RedRagdoll, false},
        {L::BlueWeapon, L::RedUnit, false},
        {L::BlueWeapon, L::RedWeapon, false},
        {L::BlueWeapon, L::Ground, true},
        {L::RedWeapon, L::Dead, true},
        {L::BlueUnit, L::Ground, true},
        {L::RedUnit, L::BlueUnit, true},
        {L::BlueUnit, L::BlueUnit, true},
        {L::BlueUnit, L::BlueRagdoll, false},
        {L::RedRagdoll, L::Ground, false},
        {L::BlueRagdoll, L::RedRagdoll, false},
        {L::Dead, L::Ground, true},
        {L::Dead, L::Dead, false},
        {L::Dead, L::RedUnit, false},
        {L::Default, L::Ground, true},
        {L::Default, L::BlueRagdoll, false},
        {L::UI, L::Default, false},
        {L::UI, L::Ground, false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(eng::Physics::GetLayerCollision(p.a, p.b), p.collide) << p.a << " x " << p.b;
        // Asked again with the layers swapped, since the answer must not depend on which body is
        // named first.
        EXPECT_EQ(eng::Physics::GetLayerCollision(p.b, p.a), p.collide) << p.b << " x " << p.a;
    }
    EXPECT_EQ(eng::Physics::GetGravity(), glm::vec3(0.0f, -9.81f, 0.0f));
}

} // namespace
