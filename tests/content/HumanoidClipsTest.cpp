/*
 * Runs the melee and thrower controllers on a freshly built humanoid rig and checks the motion
 * they produce. The fixture owns one world, one model and its rig. A test typically adds an
 * Animator, sets parameters, fires a trigger or plays a state, then advances the world frame by
 * frame, because bones and states are only read after a frame has applied them. Bone positions are
 * compared in the model's space, so signs carry meaning: negative x is left and positive z is
 * ahead.
 */
#include "content/HumanoidClips.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/HumanoidRig.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace {

using eng::Animator;
using eng::GameObject;
using eng::Transform;
using B = HumanoidBone;

constexpr double kFrame = 1.0 / 60.0;

// Records the throw's release and where the throwing hand was at that moment.
class ReleaseRecorder final : public eng::Component, public eng::IAnimationEventReceiver {
public:
    // Must be set before the first event arrives, since the callback dereferences it without a
    // check.
    Transform* hand = nullptr;
    std::vector<std::string> calls;
    std::vector<glm::vec3> handAtCall;
    bool OnAnimationEvent(std::string_view name, const eng::AnimationEventArgs&) override {
        calls.emplace_back(name);
        // Sampled inside the callback, in world space, because later frames move the hand on. Both
        // vectors grow together, so one index names the same event in each.
        handAtCall.push_back(hand->GetPosition());
        return true;
    }
};

class HumanoidClipsTest : public ::testing::Test {
protected:
    Animator& AddAnimator(std::shared_ptr<const eng::AnimatorController> controller) {
        // The callback moves from a parameter it captured by reference, so it has to run before
        // this function returns, and only once.
        return model.AddComponent<Animator>([&](Animator& a) { a.SetController(std::move(controller)); });
    }
    void Seconds(double seconds) {
        // The 1e-9 slack stops rounding in the summed time from adding a frame: Seconds(0.5) runs
        // 30 frames, even if 30 additions of 1/60 land a hair under 0.5.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.Frame(kFrame);
    }
    // Position in the model's space: x right, y up from the ground, z ahead of the unit.
    glm::vec3 At(B bone) const {
        return model.GetTransform().InverseTransformPoint(rig[bone]->GetPosition());
    }

    // Members initialise in declaration order: the world comes first, then the model, then the rig
    // that is built under the model's transform. Reordering them would break the rig's
    // initialiser.
    eng::World world;
    GameObject& model = GameObject::Create("Model");
    HumanoidRig rig = BuildHumanoidRig(model.GetTransform());
};

TEST_F(HumanoidClipsTest, RigBuildsTheSharedBonesInTheirRestPose) {
    // The cast relies on the bone values running from 0 to kHumanoidBoneCount - 1 without gaps.
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        const B bone = static_cast<B>(i);
        SCOPED_TRACE(std::string(HumanoidRig::Info(bone).name));
        ASSERT_NE(rig[bone], nullptr);
        EXPECT_EQ(rig[bone]->GetGameObject().GetName(), HumanoidRig::Info(bone).name);
        // The path lookup must reach the very same Transform as the rig's own table, not merely
        // one with an equal name.
        EXPECT_EQ(model.GetTransform().Find(HumanoidRig::Path(bone)), rig[bone]);
        EXPECT_EQ(rig[bone]->GetLocalRotation(), glm::quat(1, 0, 0, 0));
    }
    EXPECT_EQ(HumanoidRig::Path(B::HandR), "Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R");
    EXPECT_FLOAT_EQ(At(B::Hips).y, 1.0f);
    EXPECT_GT(At(B::Head).y, At(B::Chest).y);
    // Accepts foot heights from 0 to 0.1, so a foot neither sinks into the ground nor floats.
    for (B foot : {B::FootL, B::FootR}) EXPECT_NEAR(At(foot).y, 0.05f, 0.05f);
    EXPECT_LT(At(B::HandL).x, -0.1f);
    EXPECT_GT(At(B::HandR).x, 0.1f);
}

TEST_F(HumanoidClipsTest, ControllersAnimateEveryBoneOfTheRig) {
    std::vector<std::string> warnings;
    // Collects every message above or below Info level while both controllers bind. The sink
    // refers to a local vector, so the previous sink is put back before the test ends.
    auto previous = eng::Log::SetSink([&](eng::LogLevel level, std::string_view text) {
        if (level != eng::LogLevel::Info) warnings.emplace_back(text);
    });
    EXPECT_EQ(AddAnimator(HumanoidClips::MeleeController()).BoundBoneCount(), kHumanoidBoneCount);
    // The second controller gets its own model, so two animators never drive the same bones.
    GameObject& other = GameObject::Create("Other");
    BuildHumanoidRig(other.GetTransform());
    Animator& thrower = other.AddComponent<Animator>(
        [](Animator& a) { a.SetController(HumanoidClips::ThrowerController()); });
    EXPECT_EQ(thrower.BoundBoneCount(), kHumanoidBoneCount);
    eng::Log::SetSink(std::move(previous));
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(HumanoidClipsTest, MeleeControllerFollowsTheUnitParameters) {
    Animator& animator = AddAnimator(HumanoidClips::MeleeController());
    Seconds(0.1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(HumanoidClips::kIdleState));

    animator.SetFloat("Movement", 1);
    Seconds(0.3);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(HumanoidClips::kRunState));
    animator.SetFloat("Movement", 0);
    Seconds(0.3);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(HumanoidClips::kIdleState));

    struct Case {
        float attackType;
        std::string_view state;
    };
    for (const Case& c :
         {Case{1, HumanoidClips::kPunchRightState}, Case{0, HumanoidClips::kPunchLeftState}}) {
        SCOPED_TRACE(std::string(c.state));
        animator.SetFloat("Attack Type", c.attackType);
        animator.SetTrigger("Attack");
        // -1 means the attack tag has not been seen yet. The loop ends on the first untagged frame
        // after a tagged one, which leaves t at the length of the whole punch; 2 seconds is the
        // cap.
        double t = 0, taggedFrom = -1;
        while (t < 2) {
            world.Frame(kFrame);
            t += kFrame;
            const eng::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
            if (info.IsTag("Attack")) {
                if (taggedFrom < 0) taggedFrom = t;
                EXPECT_TRUE(info.IsName(c.state));
            } else if (taggedFrom >= 0) {
                break;
            }
        }
        // This also holds if the tag never appears and taggedFrom stays -1, but then t runs to the
        // cap and the 0.8 limit below fails.
        EXPECT_LT(taggedFrom, 0.1) << "the punch starts at once";
        EXPECT_GT(t, 0.6);
        EXPECT_LT(t, 0.8);
        EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(HumanoidClips::kIdleState));
        Seconds(0.2);
    }

    animator.SetTrigger("Dead");
    Seconds(0.6);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(HumanoidClips::kDeathState));
    EXPECT_LT(At(B::Hips).y, 0.8f) << "the body sinks as it dies";
    // Death is final: a later attack trigger must not pull the unit out of it.
    animator.SetTrigger("Attack");
    Seconds(0.5);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(HumanoidClips::kDeathState));
}

TEST_F(HumanoidClipsTest, PunchShootsTheChosenFistForwardAndBringsItBack) {
    Animator& animator = AddAnimator(HumanoidClips::MeleeController());
    struct Case {
        float attackType;
        B fist, shoulder, otherFist;
    };
    for (const Case& c :
         {Case{0, B::HandL, B::UpperArmL, B::HandR}, Case{1, B::HandR, B::UpperArmR, B::HandL}}) {
        SCOPED_TRACE(c.attackType);
        Seconds(0.5);
        // The idle guard position is the baseline for both the reach and the return, so it is read
        // before the trigger.
        const float guardZ = At(c.fist).z;
        animator.SetFloat("Attack Type", c.attackType);
        animator.SetTrigger("Attack");
        double t = 0, peakTime = 0;
        // The peak starts behind the body at z = -1, so the first frame's fist replaces it.
        glm::vec3 peak(0, 0, -1), shoulderAtPeak(0.0f), otherAtPeak(0.0f), headAtPeak(0.0f);
        while (t < 0.8) {
            world.Frame(kFrame);
            t += kFrame;
            // Keeps the furthest forward frame and reads the other bones in that same frame, so
            // the comparisons below describe a single pose.
            if (At(c.fist).z > peak.z) {
                peak = At(c.fist);
                peakTime = t;
                shoulderAtPeak = At(c.shoulder);
                otherAtPeak = At(c.otherFist);
                headAtPeak = At(B::Head);
            }
        }
        EXPECT_GT(peak.z - guardZ, 0.3f) << "the arm extends forward";
        EXPECT_GT(peakTime, 0.25);
        EXPECT_LT(peakTime, 0.5);
        EXPECT_NEAR(peak.y, shoulderAtPeak.y, 0.1f) << "at about shoulder height";
        EXPECT_LT(std::abs(peak.x), 0.15f) << "in front of the body, not off to the side";
        EXPECT_LT(otherAtPeak.z, peak.z - 0.3f);
        EXPECT_GT(headAtPeak.z, At(B::Hips).z) << "the torso leans in";
        EXPECT_NEAR(At(c.fist).z, guardZ, 0.05f) << "back on guard";
    }
}

TEST_F(HumanoidClipsTest, ThrowReleasesOnceWithTheHandRaisedInFrontOfTheShoulder) {
    ReleaseRecorder& recorder =
        model.AddComponent<ReleaseRecorder>([&](ReleaseRecorder& r) { r.hand = rig[B::HandR]; });
    Animator& animator = AddAnimator(HumanoidClips::ThrowerController());
    Seconds(0.5);
    animator.SetTrigger("Attack");
    double t = 0, releasedAt = -1;
    glm::vec3 shoulderAtRelease(0.0f);
    while (t < 1.2) {
        world.Frame(kFrame);
        t += kFrame;
        // Catches the first frame that ends with a recorded call, so the shoulder is read from the
        // frame of the release.
        if (releasedAt < 0 && !recorder.calls.empty()) {
            releasedAt = t;
            shoulderAtRelease = At(B::UpperArmR);
        }
    }
    // Comparing the whole list proves one call with the right name, and stopping here on a
    // mismatch protects the handAtCall[0] read below.
    ASSERT_EQ(recorder.calls, std::vector<std::string>{std::string(HumanoidClips::kThrowReleaseEvent)});
    EXPECT_GE(releasedAt, HumanoidClips::kThrowReleaseTime);
    // The release is noticed only at frame ends, so up to two frames (about 0.033 s) of delay is
    // allowed.
    EXPECT_LE(releasedAt, HumanoidClips::kThrowReleaseTime + 2 * kFrame);
    const glm::vec3 hand = model.GetTransform().InverseTransformPoint(recorder.handAtCall[0]);
    EXPECT_GT(hand.y, shoulderAtRelease.y);
    EXPECT_GT(hand.z, shoulderAtRelease.z);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(HumanoidClips::kIdleState));
}

TEST_F(HumanoidClipsTest, RunSwingsTheLegsInTurnAndLoopsSeamlessly) {
    Animator& animator = AddAnimator(HumanoidClips::MeleeController());
    animator.Play(HumanoidClips::kRunState, 0.0f);
    // A tiny step applies the pose at the requested point of the cycle while hardly advancing it.
    world.Frame(1e-4);
    // Positive when the left foot leads. Half a cycle later the sign must flip, which shows that
    // the legs alternate.
    const float leftAhead = At(B::FootL).z - At(B::FootR).z;
    const glm::quat legAtStart = rig[B::UpperLegL]->GetLocalRotation();
    animator.Play(HumanoidClips::kRunState, 0.5f);
    world.Frame(1e-4);
    const float leftAheadHalfway = At(B::FootL).z - At(B::FootR).z;
    EXPECT_GT(leftAhead, 0.3f);
    EXPECT_LT(leftAheadHalfway, -0.3f);

    // Just before the end of the cycle the thigh must nearly match its rotation at the start, or
    // the loop would visibly jump.
    animator.Play(HumanoidClips::kRunState, 0.9999f);
    world.Frame(1e-4);
    EXPECT_LT(eng::Angle(rig[B::UpperLegL]->GetLocalRotation(), legAtStart), 0.5f);
}

TEST_F(HumanoidClipsTest, IdleBreathes) {
    AddAnimator(HumanoidClips::MeleeController());
    // Both start outside any expected value, so the first frame sets them. The 120 frames cover 2
    // seconds, and the head's sway must be present yet stay under 0.05.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 120; ++i) {
        world.Frame(kFrame);
        lowest = std::min(lowest, At(B::Head).z);
        highest = std::max(highest, At(B::Head).z);
    }
    EXPECT_GT(highest - lowest, 0.005f);
    EXPECT_LT(highest - lowest, 0.05f);
}

} // namespace
