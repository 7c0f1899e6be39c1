// The proximity gate: which gated boxes have a partner within reach.
#include "engine/physics/ProximityGate.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

Aabb Box(float x, float y, float z, float half = 0.25f) {
    return {{x - half, y - half, z - half}, {x + half, y + half, z + half}};
}

constexpr uint32_t kBone = 1u << 11;
constexpr uint32_t kWeapon = 1u << 14;
constexpr uint32_t kUnit = 1u << 9;

TEST(ProximityGateTest, MarksGatedBoxesOverlappingAPartnerOnly) {
    ProximityGate gate;
    const int bone = gate.Add(Box(0, 1, 0), kBone, kWeapon, true);
    const int farBone = gate.Add(Box(20, 1, 0), kBone, kWeapon, true);
    const int ownBody = gate.Add(Box(0, 1, 0, 1.0f), kUnit, kUnit, false); // overlaps, wrong layer
    const int fist = gate.Add(Box(0.4f, 1, 0), kWeapon, kBone, true);      // gated itself
    const int blade = gate.Add(Box(20.6f, 1, 0), kWeapon, kBone, false);   // just out of reach
    gate.Solve();
    EXPECT_TRUE(gate.IsNear(bone));
    EXPECT_TRUE(gate.IsNear(fist)); // a gated partner is marked along with the box it reaches
    EXPECT_FALSE(gate.IsNear(farBone));
    EXPECT_FALSE(gate.IsNear(ownBody));
    EXPECT_FALSE(gate.IsNear(blade));
}

TEST(ProximityGateTest, FindsPartnersAcrossCellsHugeBoxesAndNegativeCoordinates) {
    struct Case {
        Aabb gated;
        Aabb partner;
        bool near;
    };
    const Case cases[] = {
        {Box(1.9f, 0, 0), Box(2.1f, 0, 0), true},                   // across a cell border
        {Box(-7.9f, -3, -5), Box(-8.2f, -3, -5), true},              // negative cells
        {Box(0, 0, 0), {{-500, -1, -500}, {500, 0.0f, 500}}, true},  // a box spanning many cells
        {Box(0, 3, 0), {{-500, -1, -500}, {500, 0.0f, 500}}, false}, // above it
        {{{-300, 0, -300}, {300, 1, 300}}, Box(250, 0.5f, 250), true},
    };
    for (const Case& c : cases) {
        ProximityGate gate;
        const int g = gate.Add(c.gated, kBone, kWeapon, true);
        gate.Add(c.partner, kWeapon, kBone, false);
        gate.Solve();
        EXPECT_EQ(gate.IsNear(g), c.near) << c.gated.min.x << " / " << c.partner.min.x;
    }
}

TEST(ProximityGateTest, PartsOfOneBodyAreNotEachOthersPartners) {
    ProximityGate gate;
    const int trigger = gate.Add(Box(0, 0, 0), kBone, kWeapon, true, 7);
    gate.Add(Box(0, 0, 0), kWeapon, kBone, false, 7);
    gate.Solve();
    EXPECT_FALSE(gate.IsNear(trigger));
}

TEST(ProximityGateTest, ManyBoxesOnlyThoseNearAPartner) {
    ProximityGate gate;
    std::vector<int> bones;
    for (int i = 0; i < 2000; ++i) bones.push_back(gate.Add(Box(static_cast<float>(i % 50), 1, static_cast<float>(i / 50)), kBone, kWeapon, true));
    gate.Add(Box(10, 1, 10, 0.3f), kWeapon, kBone, false);
    gate.Solve();
    int near = 0;
    for (int b : bones) near += gate.IsNear(b);
    EXPECT_EQ(near, 1);
    EXPECT_TRUE(gate.IsNear(bones[10 * 50 + 10]));
    // Cleared and reused, the grid forgets the last step.
    gate.Clear();
    const int lone = gate.Add(Box(10, 1, 10), kBone, kWeapon, true);
    gate.Solve();
    EXPECT_FALSE(gate.IsNear(lone));
}

} // namespace
} // namespace eng
