// Rotation and move tweens on rigid bodies.
#include "engine/physics/RigidbodyTweens.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TweenManager.h"

namespace eng::test {
namespace {

class RigidbodyTweensTest : public PhysicsTest {};

TEST_F(RigidbodyTweensTest, RotatesTheShorterWayAndEndsOnTheTarget) {
    GameObject& unit = Ball("unit", {0, 5, 0});
    // The tween is started on the body and later looked up by the body's address, so one reference
    // is kept for both.
    auto& rb = *unit.GetComponent<Rigidbody>();
    rb.useGravity = false;
    rb.constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    rb.SetRotation(QuatFromEuler({0, 350, 0}));
    // From 350 to 30 is 40 degrees through 0 but 320 through 180, so the two ways are easy to tell
    // apart.
    DoRotate(rb, QuatFromEuler({0, 30, 0}), 0.2f).SetEase(EasingType::Linear);
    // Five steps are half of 0.2 s, which puts one step at 0.02 s; half of the 40 degrees added to
    // 350 gives 370, that is 10.
    Steps(5); // half way: 350 -> 10 through 0, not back through 180
    EXPECT_NEAR(Angle(rb.GetRotation(), QuatFromEuler({0, 10, 0})), 0.0f, 0.5f);
    // Only five steps are left to run; the other five give the tween time to finish and leave
    // TweenManager.
    Steps(10);
    EXPECT_NEAR(Angle(rb.GetRotation(), QuatFromEuler({0, 30, 0})), 0.0f, 1e-2f);
    EXPECT_NEAR(Angle(unit.GetTransform().GetRotation(), QuatFromEuler({0, 30, 0})), 0.0f, 1e-2f);
    EXPECT_FALSE(TweenManager::IsTweening(&rb));
}

TEST_F(RigidbodyTweensTest, KinematicBodyMovesThereAndTheTweenDiesWithIt) {
    GameObject& plate = KinematicBox("plate", {0, 0, 0}, {1, 0.1f, 1});
    auto& rb = *plate.GetComponent<Rigidbody>();
    DoMove(rb, {0, 2, 0}, 0.4f).SetEase(EasingType::Linear);
    // The move needs 0.4 / 0.02 = 20 steps, so 25 leaves a margin.
    Steps(25);
    EXPECT_NEAR(plate.GetTransform().GetPosition().y, 2.0f, 1e-4f);
    // This tween would need 50 steps. Only two run after the destroy, so its end can't come from
    // reaching the target.
    DoMove(rb, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(TweenManager::IsTweening(&rb));
    world.Destroy(plate);
    Steps(2);
    EXPECT_FALSE(TweenManager::IsTweening(&rb));
}

} // namespace
} // namespace eng::test
