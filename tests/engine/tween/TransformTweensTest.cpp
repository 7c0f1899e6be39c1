/*
 * Checks the tween helpers for transforms on a parent and its child: the space a helper writes in,
 * the axes it leaves alone, and when its tweens end. Time moves through Step, which gives the same
 * delta to game and real time.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTweensTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::KillAll(); }
    void TearDown() override { TweenManager::KillAll(); }
    static void Step(float dt) { TweenManager::Update(dt, dt); }

    // Must stay above the objects: members are initialised in order, and the objects are created
    // in this world.
    World world;
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    Transform& t = child.GetTransform();
};

TEST_F(TransformTweensTest, MovesInWorldAndLocalSpace) {
    // The parent's offset makes the two spaces differ: halfway from world x 10 to 20 is 15, which
    // is 5 locally.
    parent.GetTransform().SetPosition({10, 0, 0});
    DoMove(t, {20, 0, 0}, 1).SetEase(EasingType::Linear);
    Step(0.5f);
    ExpectVec(t.GetPosition(), {15, 0, 0});
    ExpectVec(t.GetLocalPosition(), {5, 0, 0});
    Step(0.5f);

    DoLocalMove(t, {0, 4, 0}, 1).SetEase(EasingType::Linear);
    Step(0.5f);
    ExpectVec(t.GetLocalPosition(), {5, 2, 0});
    Step(0.5f);

    DoMoveY(t, 0, 1).SetEase(EasingType::Linear);
    Step(0.5f);
    // A tween that wrote the whole position would undo the 7 and the 3 in the next step.
    t.SetLocalPosition({7, t.GetLocalPosition().y, 3}); // other axes stay free meanwhile
    Step(0.5f);
    ExpectVec(t.GetLocalPosition(), {7, 0, 3});
}

TEST_F(TransformTweensTest, ScalesAndRotates) {
    DoScale(t, 3, 1).SetEase(EasingType::Linear);
    DoScaleY(parent.GetTransform(), 0.5f, 1).SetEase(EasingType::Linear);
    DoLocalRotate(t, glm::vec3(0, 90, 0), 1).SetEase(EasingType::Linear);
    DoRotate(parent.GetTransform(), QuatFromEuler({0, 0, 90}), 1).SetEase(EasingType::Linear);
    // A quarter of the way: 1 to 3 gives 1.5, 1 to 0.5 gives 0.875, and 90 degrees gives 22.5.
    Step(0.25f);
    ExpectVec(t.GetLocalScale(), {1.5f, 1.5f, 1.5f});
    ExpectVec(parent.GetTransform().GetLocalScale(), {1, 0.875f, 1});
    EXPECT_NEAR(Angle(t.GetLocalRotation(), QuatFromEuler({0, 22.5f, 0})), 0, 1e-2f);
    EXPECT_NEAR(Angle(parent.GetTransform().GetRotation(), QuatFromEuler({0, 0, 22.5f})), 0, 1e-2f);
}

TEST_F(TransformTweensTest, KillByTransformAndSelfKillWhenDestroyed) {
    Tween move = DoMove(t, {1, 1, 1}, 1);
    Tween scale = DoScale(t, 2, 1);
    Tween other = DoScale(parent.GetTransform(), 2, 1);
    // The transform's address serves as the tween's target, so both of the child's tweens go and
    // the parent's stays.
    EXPECT_EQ(TweenManager::Kill(&t), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(other.IsActive());

    bool completed = false;
    Tween orphan = DoMove(t, {5, 5, 5}, 1).OnComplete([&] { completed = true; });
    Step(0.25f);
    // From here on t refers to a destroyed object, so only the handle and the flag are read. The
    // next update ends the tween without completing it.
    world.DestroyImmediate(child);
    Step(0.25f);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_FALSE(completed);
}

} // namespace
} // namespace eng
