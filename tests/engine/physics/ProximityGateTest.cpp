// The proximity gate: which gated boxes have a partner within reach.
#include "engine/physics/ProximityGate.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/WorkerPool.h"

namespace eng {
namespace {

// A cube given by centre and half edge. Two default ones overlap when their centres are less than
// 0.5 apart on each axis.
Aabb Box(float x, float y, float z, float half = 0.25f) {
    return {{x - half, y - half, z - half}, {x + half, y + half, z + half}};
}

// Layers are bit numbers and the masks below are single bits. Add takes both, the box's own layer
// and then the mask of its partners' layers, so the two must not be swapped.
constexpr int kBone = 11;
constexpr int kWeapon = 14;
constexpr int kUnit = 9;
constexpr uint32_t kBones = 1u << kBone;
constexpr uint32_t kWeapons = 1u << kWeapon;
constexpr uint32_t kUnits = 1u << kUnit;

TEST(ProximityGateTest, MarksGatedBoxesOverlappingAPartnerAndListsGatedPairs) {
    ProximityGate gate;
    const int bone = gate.Add(Box(0, 1, 0), kBone, kWeapons, true);
    const int farBone = gate.Add(Box(20, 1, 0), kBone, kWeapons, true);
    // Spans -1 to 1 in x, so it covers the bone, but neither one's mask holds the other's layer.
    const int ownBody = gate.Add(Box(0, 1, 0, 1.0f), kUnit, kUnits, false); // overlaps, wrong layer
    // Starts at x = 0.15 while the bone ends at 0.25, so they overlap by 0.1. Both are gated,
    // which makes them a pair and no mark.
    const int fist = gate.Add(Box(0.4f, 1, 0), kWeapon, kBones, true);      // gated itself
    // Starts at x = 20.35; farBone ends at 20.25.
    const int blade = gate.Add(Box(20.6f, 1, 0), kWeapon, kBones, false);   // just out of reach
    const int thrown = gate.Add(Box(0.3f, 1.2f, 0), kWeapon, kBones, false);
    const int lying = gate.Add(Box(40, 0, 0), kWeapon, kBones, false);
    const int walker = gate.Add(Box(40.2f, 0.1f, 0), kBone, kWeapons, true);
    // Ends at x = 40.05, and the walker starts at 39.95. The walker is still marked, but by the
    // lying weapon, which is not gated.
    const int otherFist = gate.Add(Box(39.8f, 0, 0), kWeapon, kBones, true);
    gate.Solve();
    // Marked by the boxes that are not gated (and marking them).
    EXPECT_TRUE(gate.IsNear(bone));
    EXPECT_TRUE(gate.IsNear(thrown));
    EXPECT_TRUE(gate.IsNear(walker));
    EXPECT_TRUE(gate.IsNear(lying));
    // A gated partner alone marks nothing: the two are a pair.
    EXPECT_FALSE(gate.IsNear(fist));
    EXPECT_FALSE(gate.IsNear(otherFist));
    EXPECT_FALSE(gate.IsNear(farBone));
    EXPECT_FALSE(gate.IsNear(ownBody));
    EXPECT_FALSE(gate.IsNear(blade));
    using P = std::pair<int32_t, int32_t>;
    // The comparison depends on order: the lower index comes first in each pair, and the pairs
    // ascend.
    EXPECT_EQ(gate.GatedPairs(), (std::vector<P>{P{bone, fist}, P{walker, otherFist}}));
}

TEST(ProximityGateTest, FindsPartnersAcrossCellsHugeBoxesAndNegativeCoordinates) {
    // The expected answer is for the gated box only; the partner's own mark is not looked at.
    struct Case {
        Aabb gated;
        Aabb partner;
        bool near;
    };
    const Case cases[] = {
        {Box(1.9f, 0, 0), Box(2.1f, 0, 0), true},                    // across a cell border
        {Box(-7.9f, -3, -5), Box(-8.2f, -3, -5), true},              // negative cells
        {Box(0, 0, 0), {{-500, -1, -500}, {500, 0.0f, 500}}, true},  // a box spanning many cells
        {Box(0, 3, 0), {{-500, -1, -500}, {500, 0.0f, 500}}, false}, // above it
        {{{-300, 0, -300}, {300, 1, 300}}, Box(250, 0.5f, 250), true},
    };
    for (const Case& c : cases) {
        // A new gate for each case, so that no box of an earlier case can serve as a partner.
        ProximityGate gate;
        const int g = gate.Add(c.gated, kBone, kWeapons, true);
        gate.Add(c.partner, kWeapon, kBones, false);
        gate.Solve();
        EXPECT_EQ(gate.IsNear(g), c.near) << c.gated.min.x << " / " << c.partner.min.x;
    }
}

TEST(ProximityGateTest, PartsOfOneBodyAreNotEachOthersPartners) {
    ProximityGate gate;
    // The last argument, 7 for both boxes, names their body. The boxes coincide and their masks
    // match, so the shared number is all that keeps this one from being marked.
    const int trigger = gate.Add(Box(0, 0, 0), kBone, kWeapons, true, 7);
    gate.Add(Box(0, 0, 0), kWeapon, kBones, false, 7);
    gate.Solve();
    EXPECT_FALSE(gate.IsNear(trigger));
}

TEST(ProximityGateTest, ManyBoxesOnlyThoseNearAPartner) {
    ProximityGate gate;
    std::vector<int> bones;
    // A grid of 50 by 40 bones one unit apart: i % 50 gives x and i / 50 gives z.
    for (int i = 0; i < 2000; ++i)
        bones.push_back(
            gate.Add(Box(static_cast<float>(i % 50), 1, static_cast<float>(i / 50)), kBone, kWeapons, true));
    // Reaches from 9.7 to 10.3 in x and z. The next bone, at 11, starts at 10.75, so only the one
    // at (10, 10) is met, which is index 10 * 50 + 10 = 510.
    gate.Add(Box(10, 1, 10, 0.3f), kWeapon, kBones, false);
    gate.Solve();
    int near = 0;
    for (int b : bones) near += gate.IsNear(b);
    EXPECT_EQ(near, 1);
    EXPECT_TRUE(gate.IsNear(bones[10 * 50 + 10]));
    // Cleared and reused, the grid forgets the last step.
    gate.Clear();
    // Stands where the weapon stood before Clear, so a box left over in the grid would mark it.
    const int lone = gate.Add(Box(10, 1, 10), kBone, kWeapons, true);
    gate.Solve();
    EXPECT_FALSE(gate.IsNear(lone));
}

// Thousands of lookups run on the pool: the same marks and pairs as on one thread, and those
// of testing every pair. Either layer may be the one that looks up the other.
TEST(ProximityGateTest, LookupsOnThePoolMarkWhatEveryPairTestMarks) {
    struct Case {
        int bones, weapons;
    };
    WorkerPool pool(4);
    for (const Case c : {Case{3000, 1500}, Case{1200, 3000}}) {
        // Seeded anew for each case, so a case's boxes do not depend on the cases before it.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> at(0.0f, 60.0f);
        std::vector<Aabb> boxes;
        std::vector<int> layers;
        // Bones and every other weapon (the carried ones) are gated.
        auto gated = [&](int i) { return i < c.bones || (i - c.bones) % 2 == 0; };
        for (int i = 0; i < c.bones + c.weapons; ++i) {
            // All boxes share y = 1, so two of them overlap when their centres are less than 0.4
            // apart in both x and z. They are stored once, and the gate and the pair-by-pair test
            // below work on the same values.
            boxes.push_back(Box(at(random), 1, at(random), 0.2f));
            layers.push_back(i < c.bones ? kBone : kWeapon);
        }
        auto solve = [&](WorkerPool* with) {
            ProximityGate gate;
            // Bones go in first, so a box's place in the list is also its index in the gate. The
            // IsNear loop and the expected pairs both rely on that.
            for (size_t i = 0; i < boxes.size(); ++i)
                gate.Add(boxes[i], layers[i], layers[i] == kBone ? kWeapons : kBones,
                         gated(static_cast<int>(i)));
            gate.Solve(with);
            std::vector<bool> near;
            for (int i = 0; i < c.bones; ++i) near.push_back(gate.IsNear(i));
            return std::make_pair(near, gate.GatedPairs());
        };
        std::vector<bool> expected(static_cast<size_t>(c.bones), false);
        std::vector<std::pair<int32_t, int32_t>> expectedPairs;
        int nearCount = 0;
        // Bones outside and weapons inside, both ascending, gives the pairs sorted by bone and
        // then by weapon. The vectors are compared element by element, so GatedPairs must come in
        // this order too.
        for (int b = 0; b < c.bones; ++b) {
            for (int w = c.bones; w < c.bones + c.weapons; ++w) {
                if (!boxes[static_cast<size_t>(b)].Overlaps(boxes[static_cast<size_t>(w)])) continue;
                // A gated weapon gives a pair and an ungated one a mark; a bone that meets both
                // kinds gets both.
                if (gated(w))
                    expectedPairs.emplace_back(b, w);
                else
                    expected[static_cast<size_t>(b)] = true;
            }
            nearCount += expected[static_cast<size_t>(b)];
        }
        // Guards on the scene itself: with hardly any marks or pairs, or with most bones marked, a
        // gate that answers the same for everything could come close to passing.
        ASSERT_GT(nearCount, 50) << c.bones;
        ASSERT_LT(nearCount, c.bones / 2) << c.bones;
        ASSERT_GT(expectedPairs.size(), 50u) << c.bones;
        const auto want = std::make_pair(expected, expectedPairs);
        EXPECT_EQ(solve(nullptr), want) << c.bones << " bones, " << c.weapons << " weapons";
        EXPECT_EQ(solve(&pool), want) << c.bones << " bones, " << c.weapons << " weapons, on the pool";
    }
}

} // namespace
} // namespace eng
