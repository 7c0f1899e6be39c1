/*
 * Checks angle, scalar and quaternion helpers against values that can be worked out by hand, with
 * angles in degrees. Rotations are judged by where they send a vector or by the angle between
 * them, not by their four components, because q and -q are the same turn. The tests share no state
 * and can run in any order. Some helpers also serve as measuring tools: the Euler round trip
 * relies on DeltaAngle and Angle, so a change to either can fail that test too.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// EXPECT_NEAR does not stop the test, so one failure still shows all three components.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathUtil, AngleHelpersTakeTheShortWayRound) {
    struct Case {
        float a, b, delta;
    };
    // Results lie in (-180, 180]: a half turn comes out as +180 from either side, and 0 to 540 is
    // first reduced to 180.
    const Case cases[] = {
        {0, 90, 90},   {0, 270, -90},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
        {180, 0, 180}, {0, -180, 180}, {0, 540, 180}, {720, 0, 0},    {-30, 30, 60},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DeltaAngle(c.a, c.b), c.delta) << c.a << " -> " << c.b;

    // The result is not wrapped: 350 + 20 * 0.5 gives 360, not 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 2.0f), 370); // t is clamped
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10); // lands on the target itself
}

TEST(MathUtil, ScalarHelpers) {
    // Negative input wraps upward, unlike std::fmod, and the length itself maps to 0.
    EXPECT_FLOAT_EQ(Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Repeat(360, 360), 0);
    EXPECT_FLOAT_EQ(Repeat(725, 360), 5);
    EXPECT_FLOAT_EQ(PingPong(3, 2), 1);

    EXPECT_FLOAT_EQ(Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Lerp(10, 20, 1.5f), 20);
    EXPECT_FLOAT_EQ(LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 30), 1);
    EXPECT_FLOAT_EQ(InverseLerp(20, 10, 12.5f), 0.75f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(InverseLerp(10, 10, 12), 0);

    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
    // The distance is 5, so a step of 2.5 covers half of each component.
    ExpectVec(MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2.5f), glm::vec3(1.5f, 2, 0));
    ExpectVec(MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 10), glm::vec3(3, 4, 0));

    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.5f), 5);
    // 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125 = 0.15625, scaled by 10.
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, -1), 0);

    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
    // The margin grows with the operands: 0.5 passes at a million, while 0.001 fails at 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

TEST(MathUtil, RoundToIntSendsHalvesToTheEvenNeighbour) {
    // std::round would fail here, as it sends 2.5 to 3 and -2.5 to -3.
    const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4},  {-2.5f, -2},  {-0.5f, 0}, {0.5f, 0},
                                           {1.49f, 1}, {1.51f, 2}, {-1.51f, -2}, {7.0f, 7}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(RoundToInt(value), expected) << value;
}

TEST(MathUtil, EulerAxesFollowTheLeftHandedConvention) {
    ExpectVec(QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(QuatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectVec(QuatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Order Z, then X, then Y: X before Y sends forward down, and Y then leaves it there.
    ExpectVec(QuatFromEuler({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Z before X: right becomes up, and X turns up into forward.
    ExpectVec(QuatFromEuler({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});
    // The axis has length 2, yet must turn the vector as a unit axis would.
    ExpectVec(AngleAxis(90, {0, 2, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(MathUtil, EulerRoundTrip) {
    struct Case {
        glm::vec3 euler;
        bool gimbal;
    };
    // Pitches stay within 90 degrees of level, since beyond that a second triple describes the
    // same turn: {100, 0, 0} equals {80, 180, 180}.
    const Case cases[] = {
        {{0, 0, 0}, false},         {{10, 20, 30}, false},   {{300, 45, 10}, false},
        {{80, 170, 350}, false},    {{0, 359.5f, 0}, false}, {{89.9f, 30, 40}, false},
        {{270.1f, 200, 15}, false}, {{90, 30, 40}, true},    {{270, 30, 40}, true},
        {{89.99f, 30, 40}, true},   {{90, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const glm::quat q = QuatFromEuler(c.euler);
        const glm::vec3 back = EulerFromQuat(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_LT(Angle(q, QuatFromEuler(back)), 0.05f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        // At the lock only a combination of y and z is determined, so the single axes need not
        // come back.
        if (c.gimbal) continue;
        // DeltaAngle lets 359.999 match 0 across the wrap.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(DeltaAngle(back[i], c.euler[i]), 0.0f, 0.01f) << "axis " << i;
    }
    // At the lock the whole turn is reported on y.
    const glm::vec3 locked = EulerFromQuat(QuatFromEuler({90, 30, 40}));
    EXPECT_NEAR(locked.x, 90, 1e-3f);
    EXPECT_NEAR(locked.z, 0, 1e-3f);
    // With x at 90, z turns against y: 30 - 40 = -10, which wraps to 350.
    EXPECT_NEAR(locked.y, 350, 1e-3f);
}

TEST(MathUtil, LookRotation) {
    const glm::quat right = LookRotation({2, 0, 0});
    ExpectVec(right * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(right * glm::vec3(0, 1, 0), {0, 1, 0});
    ExpectVec(EulerFromQuat(right), {0, 90, 0}, 1e-3f);

    // This up is already perpendicular to forward, so it survives exactly apart from its length.
    const glm::quat tilted = LookRotation({0, 0, 1}, {1, 1, 0});
    ExpectVec(tilted * glm::vec3(0, 0, 1), {0, 0, 1});
    ExpectVec(tilted * glm::vec3(0, 1, 0), glm::normalize(glm::vec3(1, 1, 0)));

    ExpectVec(LookRotation({0, 5, 0}) * glm::vec3(0, 0, 1), {0, 1, 0}); // parallel to up
    // A zero direction yields the identity; glm's constructor takes w first.
    EXPECT_FLOAT_EQ(Angle(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)), 0);
}

TEST(MathUtil, AngleAndRotateTowards) {
    const glm::quat identity(1, 0, 0, 0);
    const glm::quat quarter = QuatFromEuler({0, 90, 0});
    EXPECT_NEAR(Angle(identity, quarter), 90, 1e-3f);
    EXPECT_NEAR(Angle(quarter, -quarter), 0, 1e-3f); // the same rotation
    // Here w is cos 135 = -0.707; its magnitude gives a half angle of 45, hence 90 rather than
    // 270.
    EXPECT_NEAR(Angle(identity, QuatFromEuler({0, 270, 0})), 90, 1e-3f);

    EXPECT_NEAR(Angle(identity, RotateTowards(identity, quarter, 30)), 30, 1e-3f);
    EXPECT_NEAR(Angle(quarter, RotateTowards(identity, quarter, 30)), 60, 1e-3f);
    // A step larger than the 90 degrees left stops at the target.
    EXPECT_NEAR(Angle(quarter, RotateTowards(identity, quarter, 200)), 0, 1e-3f);
}

} // namespace
} // namespace eng
