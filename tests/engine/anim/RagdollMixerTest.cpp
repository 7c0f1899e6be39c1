#include "engine/anim/RagdollMixer.h"

#include <gtest/gtest.h>

#include "../physics/PhysicsFixture.h"

namespace eng::test {
namespace {

// A two-part ragdoll (kinematic balls standing for two bones) on a ground box, handed over
// to the physics by BeginTransition(1).
class RagdollMixerTest : public PhysicsTest {
protected:
    void Build(const glm::vec3& at, bool handOver = true, float spacing = 0.6f) {
        Ground();
        GameObject& unit = GameObject::Create("unit");
        for (int i = 0; i < 2; ++i) {
            GameObject& bone = GameObject::Create("bone", &unit.GetTransform());
            bone.GetTransform().SetPosition(at + glm::vec3(spacing * static_cast<float>(i), 0, 0));
            GameObject& part = Ball("part", bone.GetTransform().GetPosition(), 0.2f);
            Rigidbody& rb = *part.GetComponent<Rigidbody>();
            rb.isKinematic = true;
            parts.push_back(&rb);
            bones.push_back(&bone.GetTransform());
        }
        mixer = &unit.AddComponent<RagdollMixer>([&](RagdollMixer& m) {
            for (int i = 0; i < 2; ++i)
                m.links.push_back({Ref<Rigidbody>(parts[i]), Ref<Transform>(bones[i])});
        });
        Steps(2);
        if (handOver) mixer->BeginTransition(1);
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

// While the unit lives, a body nothing can reach follows its bone only on its turn, one step
// in parkedFollowPeriod; a body something can reach follows at every step. The hand-over
// velocity is the bone's, however many steps ago its body last followed.
TEST_F(RagdollMixerTest, BodiesNothingCanReachFollowTheirBonesInTurn) {
    Build({0, 1, 0}, false, 4.0f);
    // A ball resting beside the first part: that part is in reach, the other is not.
    Ball("neighbour", {0, 0.5f, -0.8f});
    Steps(3);
    ASSERT_FALSE(parts[0]->IsParked());
    ASSERT_TRUE(parts[1]->IsParked());
    const int period = mixer->parkedFollowPeriod;
    ASSERT_GT(period, 1);
    const glm::vec3 velocity{1.0f, 0, 0};
    int followed[2] = {0, 0};
    const int steps = 4 * period + 1; // ends on a step the far part does not follow
    for (int s = 0; s < steps; ++s) {
        glm::vec3 before[2];
        for (int i = 0; i < 2; ++i) {
            before[i] = parts[i]->GetTransform().GetPosition();
            bones[i]->SetPosition(bones[i]->GetPosition() + velocity * kStep);
        }
        Steps(1);
        for (int i = 0; i < 2; ++i) {
            const glm::vec3 now = parts[i]->GetTransform().GetPosition();
            if (glm::distance(now, before[i]) < 1e-5f) continue;
            ++followed[i];
            EXPECT_LT(glm::distance(now, bones[i]->GetPosition()), 1e-4f) << "part " << i << ", step " << s;
        }
    }
    EXPECT_EQ(followed[0], steps);
    EXPECT_GE(followed[1], steps / period);
    EXPECT_LE(followed[1], steps / period + 1);
    ASSERT_GT(glm::distance(parts[1]->GetTransform().GetPosition(), bones[1]->GetPosition()), 0.01f)
        << "the far part lags its bone at the hand-over";

    // The frame's animation moves the bones on once more before the hand-over.
    for (Transform* bone : bones) bone->SetPosition(bone->GetPosition() + velocity * kStep);
    mixer->BeginTransition(1);
    for (int i = 0; i < 2; ++i) EXPECT_LT(glm::distance(parts[i]->velocity, velocity), 0.05f) << "part " << i;
}

} // namespace
} // namespace eng::test
