#include "engine/anim/RagdollMixer.h"

#include <gtest/gtest.h>

#include "../physics/PhysicsFixture.h"

namespace eng::test {
namespace {

// A two-part ragdoll (kinematic balls standing for two bones) on a ground box, handed over
// to the physics by BeginTransition(1).
class RagdollMixerTest : public PhysicsTest {
protected:
    void Build(const glm::vec3& at) {
        Ground();
        GameObject& unit = GameObject::Create("unit");
        for (int i = 0; i < 2; ++i) {
            GameObject& bone = GameObject::Create("bone", &unit.GetTransform());
            bone.GetTransform().SetPosition(at + glm::vec3(0.6f * static_cast<float>(i), 0, 0));
            GameObject& part = Ball("part", bone.GetTransform().GetPosition(), 0.2f);
            Rigidbody& rb = *part.GetComponent<Rigidbody>();
            rb.isKinematic = true;
            parts.push_back(&rb);
            bones.push_back(&bone.GetTransform());
        }
        mixer = &unit.AddComponent<RagdollMixer>([&](RagdollMixer& m) {
            for (int i = 0; i < 2; ++i) m.links.push_back({Ref<Rigidbody>(parts[i]), Ref<Transform>(bones[i])});
        });
        Steps(2);
        mixer->BeginTransition(1);
    }
    bool AllAsleep() const { return parts[0]->IsSleeping() && parts[1]->IsSleeping(); }

    RagdollMixer* mixer = nullptr;
    std::vector<Rigidbody*> parts;
    std::vector<Transform*> bones;
};

TEST_F(RagdollMixerTest, ARagdollLyingStillFallsAsleepWhereItLiesThoughALimbTwitches) {
    Build({0, 0.2f, 0});
    // A twitch the physics alone never calms: a part spinning on the spot.
    parts[1]->angularVelocity = {0, 4, 0};
    Steps(1);
    const glm::vec3 lying = parts[1]->GetTransform().GetPosition();
    const int settleSteps = static_cast<int>(mixer->settleTime / kStep);
    Steps(settleSteps - 5);
    EXPECT_FALSE(AllAsleep());
    Steps(10);
    ASSERT_TRUE(AllAsleep());
    Steps(50);
    EXPECT_TRUE(AllAsleep());
    EXPECT_LT(glm::distance(parts[1]->GetTransform().GetPosition(), lying), mixer->settleDistance);
    EXPECT_LT(glm::distance(bones[1]->GetPosition(), parts[1]->GetTransform().GetPosition()), 1e-4f);

    // A push wakes it; it is put to sleep again only after it has lain still once more.
    parts[0]->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    Steps(settleSteps / 2);
    EXPECT_FALSE(parts[0]->IsSleeping());
    Steps(settleSteps * 4);
    EXPECT_TRUE(AllAsleep());
}

TEST_F(RagdollMixerTest, AFallingRagdollStaysAwake) {
    Build({0, 30, 0});
    const int settleSteps = static_cast<int>(mixer->settleTime / kStep);
    for (int i = 0; i < 2 * settleSteps; ++i) {
        Steps(1);
        ASSERT_FALSE(parts[0]->IsSleeping() || parts[1]->IsSleeping()) << "step " << i;
    }
}

} // namespace
} // namespace eng::test
