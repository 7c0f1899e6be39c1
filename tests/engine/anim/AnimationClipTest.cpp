/*
 * Builds small clips key by key and checks what sampling, ordering and length queries give back.
 * Keys go in through the clip, which files them under a bone path; the tests then fetch that track
 * and either sample it or look at its key list. No animator or world is involved.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace eng {
namespace {

float YawOf(const glm::quat& q) { return EulerFromQuat(q).y; }

TEST(AnimationClipTest, TracksInterpolateAndHoldTheirEnds) {
    AnimationClip clip("test");
    clip.AddEulerKey("Arm", 1.0f, {0, 0, 0});
    clip.AddEulerKey("Arm", 2.0f, {0, 90, 0});
    clip.AddPositionKey("Arm", 1.0f, {0, 0, 0});
    clip.AddPositionKey("Arm", 3.0f, {4, 2, 0});
    const AnimationTrack& arm = *clip.FindTrack("Arm");

    struct Case {
        float time, yaw;
        glm::vec3 position;
    };
    // At 1.5 the yaw is halfway between its keys at 1 and 2 (45), while the position is a quarter
    // of the way from 1 to 3, so each channel runs on its own key times.
    for (const Case& c : {Case{0.0f, 0, {0, 0, 0}}, Case{1.5f, 45, {1, 0.5f, 0}}, Case{2.0f, 90, {2, 1, 0}},
                          Case{2.5f, 90, {3, 1.5f, 0}}, Case{9.0f, 90, {4, 2, 0}}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(YawOf(arm.SampleRotation(c.time)), c.yaw, 1e-3f);
        EXPECT_NEAR(glm::distance(arm.SamplePosition(c.time), c.position), 0.0f, 1e-5f);
    }
}

TEST(AnimationClipTest, RotationsTakeTheShortWayRound) {
    AnimationClip clip;
    clip.AddEulerKey("Arm", 0.0f, {0, 170, 0});
    clip.AddEulerKey("Arm", 1.0f, {0, 190, 0});
    // The keys lie 20 degrees apart through 180; a blend going the other way round would pass
    // through 0.
    EXPECT_NEAR(YawOf(clip.FindTrack("Arm")->SampleRotation(0.5f)), 180.0f, 1e-2f);
}

TEST(AnimationClipTest, KeysAtATakenTimeReplaceAndLengthCoversKeysAndEvents) {
    AnimationClip clip;
    clip.AddPositionKey("Arm", 0.5f, {1, 0, 0});
    clip.AddPositionKey("Arm", 0.5f, {2, 0, 0});
    clip.AddPositionKey("Arm", 0.2f, {0, 0, 0});
    const AnimationTrack& arm = *clip.FindTrack("Arm");
    ASSERT_EQ(arm.positionKeys.size(), 2u);
    EXPECT_EQ(arm.positionKeys[0].time, 0.2f);
    EXPECT_EQ(arm.positionKeys[1].value, glm::vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(clip.GetLength(), 0.5f);

    clip.AddEvent(0.8f, "Late");
    clip.AddEvent(0.1f, "Early");
    EXPECT_FLOAT_EQ(clip.GetLength(), 0.8f);
    ASSERT_EQ(clip.Events().size(), 2u);
    EXPECT_EQ(clip.Events()[0].functionName, "Early");

    clip.SetLength(0.3f); // never shorter than what it holds
    EXPECT_FLOAT_EQ(clip.GetLength(), 0.8f);
    clip.SetLength(1.5f);
    EXPECT_FLOAT_EQ(clip.GetLength(), 1.5f);
}

} // namespace
} // namespace eng
