// Contact-begin notifications for the cases the battle relies on, each on the step the
// shapes first touch, with and without the parking of out-of-reach kinematic bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace eng::test {
namespace {

constexpr int kRagdoll = 11;
constexpr int kWeapon = 14;

class ContactTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {
protected:
    ContactTest() {
        PhysicsWorld::Get().SetKinematicParking(GetParam());
        // A weapon touches ragdoll bodies only.
        for (int layer = 0; layer < 32; ++layer) {
            Physics::SetLayerCollision(kRagdoll, layer, false);
            Physics::SetLayerCollision(kWeapon, layer, false);
        }
        Physics::SetLayerCollision(kRagdoll, kWeapon, true);
    }

    // A kinematic ragdoll bone: the body on `name`, its box on a child object, as a
    // ragdoll's bones are built. Returns the body's object.
    GameObject& Bone(const std::string& name, const glm::vec3& at) {
        GameObject& bone = GameObject::Create(name);
        bone.SetLayer(kRagdoll);
        bone.GetTransform().SetPosition(at);
        bone.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
        bone.AddComponent<ContactLog>();
        GameObject& shape = GameObject::Create(name + " shape", &bone.GetTransform());
        shape.SetLayer(kRagdoll);
        shape.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.2f, 0.2f, 0.2f}; });
        shape.AddComponent<ContactLog>();
        return bone;
    }
};

TEST_P(ContactTest, CarriedFistTouchingAnAnimatedBoneBeginsOnTheFirstOverlappingStep) {
    GameObject& bone = Bone("bone", {1, 1, 0});
    GameObject& fist = KinematicBox("fist", {0.03f, 1, 0}, {0.1f, 0.1f, 0.1f}, kWeapon);
    auto& fistLog = fist.AddComponent<ContactLog>();
    auto& boneLog = *bone.GetComponent<ContactLog>();
    auto& shapeLog = *bone.GetTransform().GetChild(0)->GetGameObject().GetComponent<ContactLog>();
    // The bone sways as if animated; the fist closes in 0.07 per step. The gap between the
    // faces is 0.82 - 0.07 k at step k: 0.05 at step 11, overlapping from step 12.
    for (int k = 1; k <= 20; ++k) {
        fist.GetTransform().SetPosition({0.03f + 0.07f * static_cast<float>(k), 1, 0});
        bone.GetTransform().SetPosition({1, 1, 0.01f * static_cast<float>(k % 2)});
        Steps(1);
        if (k == 2 && GetParam()) {
            EXPECT_EQ(PhysicsWorld::Get().Stats().kinematicParked, 2);
        }
        if (k == 11) {
            EXPECT_TRUE(fistLog.entries.empty());
        }
    }
    ASSERT_EQ(fistLog.entries.size(), 1u);
    EXPECT_EQ(fistLog.entries[0].step, 12);
    EXPECT_EQ(fistLog.entries[0].other, "bone shape");
    EXPECT_EQ(fistLog.last.rigidbody, bone.GetComponent<Rigidbody>());
    EXPECT_EQ(fistLog.last.gameObject, &bone);
    // Both the collider's object and its body's object hear of it, naming the fist.
    ASSERT_EQ(shapeLog.entries.size(), 1u);
    ASSERT_EQ(boneLog.entries.size(), 1u);
    EXPECT_EQ(boneLog.entries[0].other, "fist");
    EXPECT_EQ(boneLog.entries[0].step, 12);
    EXPECT_FALSE(boneLog.last.contacts.empty());
}

TEST_P(ContactTest, ThrownBladeHittingAnAnimatedBoneBeginsOnTheStepItReachesIt) {
    GameObject& bone = Bone("bone", {5, 1, 0});
    GameObject& blade = GameObject::Create("blade");
    blade.SetLayer(kWeapon);
    blade.GetTransform().SetPosition({0.03f, 1, 0});
    blade.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.1f, 0.1f, 0.1f}; });
    blade.AddComponent<Rigidbody>([](Rigidbody& r) {
        r.useGravity = false;
        r.velocity = {10, 0, 0};
    });
    auto& bladeLog = blade.AddComponent<ContactLog>();
    // Step k tests the pose after k - 1 steps: x = 0.03 + 0.2 (k - 1); the blade's face
    // (x + 0.05) is 0.02 short of the bone's (4.9) at step 25 and inside it at step 26.
    for (int k = 1; k <= 30; ++k) {
        bone.GetTransform().SetPosition({5, 1, 0.01f * static_cast<float>(k % 2)});
        Steps(1);
    }
    ASSERT_EQ(bladeLog.entries.size(), 1u);
    EXPECT_EQ(bladeLog.entries[0].step, 26);
    EXPECT_EQ(bladeLog.entries[0].other, "bone shape");
    EXPECT_EQ(bone.GetComponent<ContactLog>()->entries.size(), 1u);
    EXPECT_LT(bladeLog.last.relativeVelocity.x, -1.0f); // the bone coming at it, seen from the blade
}

TEST_P(ContactTest, FallingCapsuleLandsOnTheGroundOnTheStepItTouches) {
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& unit = GameObject::Create("unit");
    unit.GetTransform().SetPosition({0, 2, 0});
    unit.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.radius = 0.3f;
        c.height = 2.0f;
    });
    unit.AddComponent<Rigidbody>();
    auto& unitLog = unit.AddComponent<ContactLog>();
    // Its bottom starts 1 above the ground and has dropped 0.001962 (k - 1) k by step k:
    // 0.094 short at step 22, within the contact offset at step 23.
    Steps(60);
    ASSERT_EQ(unitLog.entries.size(), 1u);
    EXPECT_EQ(unitLog.entries[0].step, 23);
    EXPECT_EQ(unitLog.entries[0].other, "ground");
    ASSERT_EQ(groundLog.entries.size(), 1u);
    EXPECT_EQ(groundLog.entries[0].other, "unit");
    EXPECT_EQ(groundLog.last.rigidbody, unit.GetComponent<Rigidbody>());
    ASSERT_FALSE(unitLog.last.contacts.empty());
    EXPECT_NEAR(unitLog.last.contacts[0].normal.y, 1.0f, 1e-3f);   // from the ground up to the unit
    EXPECT_NEAR(unit.GetTransform().GetPosition().y, 1.0f, 0.02f); // and it stands there
}

TEST_P(ContactTest, ContactBeginsOncePerTouchAndAgainAfterParting) {
    Bone("bone", {1, 1, 0});
    GameObject& fist = KinematicBox("fist", {0, 1, 0}, {0.1f, 0.1f, 0.1f}, kWeapon);
    auto& log = fist.AddComponent<ContactLog>();
    const float path[] = {0, 0.95f, 1, 1.05f, 0.95f, 0, -1, 0, 0.9f, 1};
    for (float x : path) {
        fist.GetTransform().SetPosition({x, 1, 0});
        Steps(1);
    }
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].step, 2);
    EXPECT_EQ(log.entries[1].step, 9);
}

// A fist leaves a row of bones it touched; they are parked in one step, together, and leave
// no pair or contact behind; the fist comes back and touches every one again.
TEST_P(ContactTest, BonesParkedTogetherLeaveNoPairsAndTouchAgainWhenReached) {
    constexpr int kBones = 6;
    for (int i = 0; i < kBones; ++i) Bone("bone" + std::to_string(i), {0.3f * static_cast<float>(i), 1, 0});
    GameObject& fist = KinematicBox("fist", {0.75f, 1, 0.1f}, {2.0f, 0.1f, 0.1f}, kWeapon);
    auto& log = fist.AddComponent<ContactLog>();
    Steps(2);
    const PhysicsStats& stats = PhysicsWorld::Get().Stats();
    EXPECT_EQ(stats.touchingPairs, kBones);
    EXPECT_EQ(log.entries.size(), static_cast<size_t>(kBones));
    fist.GetTransform().SetPosition({40, 1, 0});
    Steps(30);
    if (GetParam()) {
        EXPECT_EQ(stats.kinematicParked, kBones + 1);
    }
    EXPECT_EQ(stats.touchingPairs, 0);
    EXPECT_EQ(stats.contactManifolds, 0);
    EXPECT_EQ(stats.broadphasePairs, 0);
    fist.GetTransform().SetPosition({0.75f, 1, 0.1f});
    Steps(2);
    EXPECT_EQ(stats.touchingPairs, kBones);
    EXPECT_EQ(log.entries.size(), static_cast<size_t>(2 * kBones));
}

TEST_P(ContactTest, LayersThatDoNotCollideNeverTouch) {
    GameObject& bone = Bone("bone", {1, 1, 0});
    GameObject& friendly = KinematicBox("friendly fist", {1, 1, 0}, {0.1f, 0.1f, 0.1f}, 13);
    auto& log = friendly.AddComponent<ContactLog>();
    GameObject& ball = Ball("ball", {1, 3, 0}, 0.2f);
    ball.SetLayer(kWeapon + 1);
    Physics::SetLayerCollision(13, kWeapon + 1, false);
    Steps(60);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(bone.GetComponent<ContactLog>()->entries.empty());
    EXPECT_LT(ball.GetTransform().GetPosition().y, 0.0f); // fell through the bone
}

TEST_P(ContactTest, DisabledCollidersNeitherTouchNorBlock) {
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& ball = Ball("ball", {0, 1, 0});
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    GameObject& bone = Bone("bone", {3, 1, 0});
    bone.GetTransform().GetChild(0)->GetGameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject& fist = KinematicBox("fist", {3, 1, 0}, {0.1f, 0.1f, 0.1f}, kWeapon);
    auto& fistLog = fist.AddComponent<ContactLog>();
    Steps(40);
    EXPECT_TRUE(groundLog.entries.empty());
    EXPECT_TRUE(fistLog.entries.empty());
    EXPECT_LT(ball.GetTransform().GetPosition().y, -1.0f);
    // Switched back on while overlapping: the touch begins then.
    bone.GetTransform().GetChild(0)->GetGameObject().GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(fistLog.entries.size(), 1u);
}

// A fist held against a bone: with parking, the two are tested as a pair by the world itself
// and neither enters the broadphase. Switching parking either way while they touch moves the
// pair between the two without a second contact begin; a bone destroyed while touched
// leaves nothing behind.
TEST_P(ContactTest, TouchingKinematicBodiesAreOnePairAcrossParkingChanges) {
    GameObject& bone = Bone("bone", {1, 1, 0});
    Bone("far bone", {9, 1, 0});
    GameObject& fist = KinematicBox("fist", {0.9f, 1, 0}, {0.1f, 0.1f, 0.1f}, kWeapon);
    auto& fistLog = fist.AddComponent<ContactLog>();
    Steps(3);
    const PhysicsStats& stats = PhysicsWorld::Get().Stats();
    ASSERT_EQ(fistLog.Count("bone shape"), 1);
    EXPECT_EQ(stats.touchingPairs, 1);
    EXPECT_EQ(stats.kinematicPairs, GetParam() ? 1 : 0);
    EXPECT_EQ(stats.kinematicActive, GetParam() ? 0 : 3);
    EXPECT_EQ(stats.broadphasePairs, GetParam() ? 0 : 1);
    // The bone is within reach of something, the far one is not.
    EXPECT_FALSE(bone.GetComponent<Rigidbody>()->IsParked());
    for (bool parking : {!GetParam(), GetParam()}) {
        PhysicsWorld::Get().SetKinematicParking(parking);
        Steps(2);
        EXPECT_EQ(stats.touchingPairs, 1) << parking;
        EXPECT_EQ(stats.kinematicPairs, parking ? 1 : 0) << parking;
    }
    EXPECT_EQ(fistLog.Count("bone shape"), 1);
    fist.GetTransform().SetPosition({3, 1, 0});
    Steps(1);
    fist.GetTransform().SetPosition({0.9f, 1, 0});
    Steps(1);
    EXPECT_EQ(fistLog.Count("bone shape"), 2);
    world.Destroy(bone);
    Steps(2);
    EXPECT_EQ(stats.touchingPairs, 0);
    EXPECT_EQ(stats.kinematicPairs, 0);
    EXPECT_EQ(stats.contactManifolds, 0);
}

TEST_P(ContactTest, TriggersReportEntryToBothSidesWithoutBlocking) {
    GameObject& zone = GameObject::Create("zone");
    zone.GetTransform().SetPosition({0, 1, 0});
    zone.AddComponent<BoxCollider>([](BoxCollider& b) {
        b.size = {2, 0.5f, 2};
        b.isTrigger = true;
    });
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& ball = Ball("ball", {0, 3, 0}, 0.2f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    GameObject& fist = KinematicBox("fist", {5, 1, 0}, {0.1f, 0.1f, 0.1f});
    Steps(50);
    fist.GetTransform().SetPosition({0.5f, 1, 0});
    Steps(1);
    ASSERT_EQ(ballLog.entries.size(), 1u);
    EXPECT_TRUE(ballLog.entries[0].trigger);
    EXPECT_EQ(ballLog.entries[0].other, "zone");
    EXPECT_EQ(zoneLog.Count("ball"), 1);
    EXPECT_EQ(zoneLog.Count("fist"), 1); // a kinematic body entering a static trigger
    EXPECT_LT(ball.GetTransform().GetPosition().y, 0.0f);
}

TEST_P(ContactTest, LayerAndMatrixChangesApplyToBodiesAlreadyTouching) {
    Physics::SetLayerCollision(3, 0, false);
    Ground();
    GameObject& a = Ball("a", {-2, 0.5f, 0});
    GameObject& b = Ball("b", {2, 0.5f, 0});
    Steps(20);
    ASSERT_NEAR(a.GetTransform().GetPosition().y, 0.5f, 0.02f);
    a.SetLayer(3); // a layer the ground ignores
    Steps(30);
    EXPECT_LT(a.GetTransform().GetPosition().y, -0.5f);
    EXPECT_NEAR(b.GetTransform().GetPosition().y, 0.5f, 0.02f);
    Physics::SetLayerCollision(0, 0, false); // the matrix changed under a resting body
    Steps(30);
    EXPECT_LT(b.GetTransform().GetPosition().y, -0.5f);
    EXPECT_EQ(PhysicsWorld::Get().Stats().touchingPairs, 0);
}

TEST_P(ContactTest, KinematicAndStaticCollidersDoNotReportTouching) {
    GameObject& ground = Ground();
    auto& log = ground.AddComponent<ContactLog>();
    GameObject& plate = KinematicBox("plate", {0, 0, 0}, {1, 1, 1});
    Steps(5);
    plate.GetTransform().SetPosition({0, -0.2f, 0});
    Steps(5);
    EXPECT_TRUE(log.entries.empty());
}

// A limb flung at a thin triangle ground at 30 m/s (0.6 a step, ten times its radius)
// stops on it instead of passing through, and reports the touch.
TEST_P(ContactTest, FastSmallBodyDoesNotPassThroughATriangleGround) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject& ground = GameObject::Create("ground");
    ground.AddComponent<MeshCollider>([&](MeshCollider& m) { m.sharedMesh = mesh; });
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& limb = Ball("limb", {0.3f, 2, 0.2f}, 0.06f);
    limb.GetComponent<Rigidbody>()->velocity = {3, -30, 0};
    Steps(30);
    EXPECT_GT(limb.GetTransform().GetPosition().y, 0.0f);
    EXPECT_LT(limb.GetTransform().GetPosition().y, 0.2f);
    EXPECT_EQ(groundLog.Count("limb"), 1);
}

// Fists and blades sweeping through a crowd of swaying bones, run with and without parking:
// every contact begins on the same step with the same pair.
TEST(ContactParkingTest, ParkingChangesNoContact) {
    auto run = [](bool parking) {
        std::vector<std::string> events;
        World world;
        Physics::ResetLayerCollisions();
        Physics::SetGravity({0.0f, -9.81f, 0.0f});
        PhysicsWorld::Get().SetKinematicParking(parking);
        struct Recorder : Component {
            std::vector<std::string>* out = nullptr;
            void OnCollisionEnter(const Collision& c) override {
                out->push_back(std::to_string(Time::FixedStepCount()) + " " + GetGameObject().GetName() +
                               "-" + c.collider->GetGameObject().GetName());
            }
        };
        std::vector<Transform*> bones, fists;
        for (int i = 0; i < 60; ++i) {
            GameObject& g = GameObject::Create("bone" + std::to_string(i));
            g.SetLayer(kRagdoll);
            g.GetTransform().SetPosition(
                {static_cast<float>(i % 10) * 0.8f, 1, static_cast<float>(i / 10) * 0.8f});
            g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.25f, 0.4f, 0.25f}; });
            g.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
            g.AddComponent<Recorder>([&](Recorder& r) { r.out = &events; });
            bones.push_back(&g.GetTransform());
        }
        for (int i = 0; i < 6; ++i) {
            GameObject& g = GameObject::Create("fist" + std::to_string(i));
            g.SetLayer(kWeapon);
            g.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.08f; });
            g.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
            fists.push_back(&g.GetTransform());
        }
        for (int i = 0; i < 4; ++i) {
            GameObject& g = GameObject::Create("blade" + std::to_string(i));
            g.SetLayer(kWeapon);
            g.GetTransform().SetPosition({-3.0f, 1.2f, 0.4f + 1.1f * static_cast<float>(i)});
            g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.15f, 0.02f, 0.15f}; });
            g.AddComponent<Rigidbody>([&](Rigidbody& r) {
                r.useGravity = false;
                r.velocity = {6.0f + static_cast<float>(i), 0, 0};
                r.collisionDetectionMode = CollisionDetectionMode::Continuous;
            });
        }
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int step = 0; step < 150; ++step) {
            const float t = static_cast<float>(step) * kStep;
            for (size_t i = 0; i < bones.size(); ++i) {
                const glm::vec3 base(static_cast<float>(i % 10) * 0.8f, 1, static_cast<float>(i / 10) * 0.8f);
                bones[i]->SetPosition(base + 0.1f * glm::vec3(std::sin(t * 7 + i), 0, std::cos(t * 5 + i)));
            }
            for (size_t i = 0; i < fists.size(); ++i)
                fists[i]->SetPosition({4.0f + 4.5f * std::sin(t * 1.3f + i), 1.0f + 0.3f * next(),
                                       2.0f + 2.5f * std::cos(t * 0.9f + 2.0f * i)});
            world.Frame(kStep);
        }
        return events;
    };
    // Within a step the order follows Bullet's pair order, which parking may change.
    std::vector<std::string> parked = run(true);
    std::vector<std::string> unparked = run(false);
    std::sort(parked.begin(), parked.end());
    std::sort(unparked.begin(), unparked.end());
    EXPECT_GT(parked.size(), 20u);
    EXPECT_EQ(parked, unparked);
}

INSTANTIATE_TEST_SUITE_P(Parking, ContactTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "parked" : "unparked"; });

} // namespace
} // namespace eng::test
