// Cached world poses and the change flag of transforms under writes anywhere in a hierarchy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

using namespace eng;

namespace {

// The world matrix as the locals of the chain give it, built without any cache.
glm::mat4 ExpectedWorld(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.GetLocalPosition()) *
                            glm::mat4_cast(t.GetLocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.GetLocalScale());
    return t.GetParent() ? ExpectedWorld(*t.GetParent()) * local : local;
}

void ExpectNear(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    // A chain of `depth` transforms, each offset and turned from its parent; [0] is the root.
    std::vector<Transform*> Chain(int depth) {
        std::vector<Transform*> chain;
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            Transform& t = GameObject::Create("link" + std::to_string(i), parent).GetTransform();
            t.SetLocalPosition({0.5f, 1.0f, 0.25f * static_cast<float>(i)});
            t.SetLocalEulerAngles({5.0f, 10.0f + static_cast<float>(i), 0.0f});
            chain.push_back(&t);
            parent = &t;
        }
        return chain;
    }
    // Clears the flag of every transform given.
    static void Consume(const std::vector<Transform*>& ts) {
        for (Transform* t : ts) t->hasChanged = false;
    }

    World world;
};

TEST_F(TransformTest, DeepChainFollowsWritesAtAnyDepthInAnyReadOrder) {
    std::vector<Transform*> chain = Chain(24);
    Transform& leaf = *chain.back();
    Transform& middle = *chain[12];
    ExpectNear(leaf.LocalToWorldMatrix(), ExpectedWorld(leaf));

    // Root written after the leaf was cached: the leaf is read first, the middle after.
    chain[0]->SetPosition({3, -2, 7});
    chain[0]->SetLocalScale({2, 2, 2});
    ExpectNear(leaf.LocalToWorldMatrix(), ExpectedWorld(leaf));
    ExpectNear(middle.LocalToWorldMatrix(), ExpectedWorld(middle));

    // A middle write after both were cached: the middle is read first this time, and a node
    // above it keeps its cached pose.
    const glm::mat4 above = chain[5]->LocalToWorldMatrix();
    middle.SetLocalRotation(QuatFromEuler({0, 45, 0}));
    ExpectNear(middle.LocalToWorldMatrix(), ExpectedWorld(middle));
    ExpectNear(leaf.LocalToWorldMatrix(), ExpectedWorld(leaf));
    EXPECT_EQ(chain[5]->LocalToWorldMatrix(), above);

    // Several writes on the chain with no read between them.
    chain[3]->SetLocalPosition({0, 4, 0});
    chain[20]->SetLocalEulerAngles({0, 0, 30});
    chain[1]->SetLocalScale({1, 0.5f, 1});
    for (Transform* t : chain) ExpectNear(t->LocalToWorldMatrix(), ExpectedWorld(*t));
    ExpectNear(leaf.GetPosition(), glm::vec3(ExpectedWorld(leaf)[3]));

    // The leaf, written while it had nothing below it, gains a child that then follows it.
    leaf.SetLocalPosition({0, 0, 9});
    Transform& added = GameObject::Create("added", &leaf).GetTransform();
    added.SetLocalPosition({1, 0, 0});
    ExpectNear(added.LocalToWorldMatrix(), ExpectedWorld(added));
    leaf.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(added.LocalToWorldMatrix(), ExpectedWorld(added));
}

TEST_F(TransformTest, RotationFollowsTheChainLikeTheMatrix) {
    std::vector<Transform*> chain = Chain(6);
    Transform& leaf = *chain.back();
    leaf.GetRotation();
    chain[2]->Rotate({0, 90, 0});
    const glm::vec3 forward = glm::vec3(ExpectedWorld(leaf) * glm::vec4(0, 0, 1, 0));
    ExpectNear(leaf.Forward(), glm::normalize(forward));
}

TEST_F(TransformTest, ReparentingMovesTheCachedSubtreeWithItsNewChain) {
    std::vector<Transform*> a = Chain(4);
    Transform& b = GameObject::Create("b").GetTransform();
    b.SetPosition({-10, 0, 0});
    b.SetLocalEulerAngles({0, 180, 0});
    Transform& moved = *a[2];
    Transform& below = *a[3];
    const glm::vec3 belowWorld = below.GetPosition();

    // Keeping the world pose: the subtree stays where it was, its locals now under b.
    moved.SetParent(&b, true);
    ExpectNear(below.GetPosition(), belowWorld);
    ExpectNear(below.LocalToWorldMatrix(), ExpectedWorld(below));

    // Keeping the local pose: the cached subtree follows b.
    moved.SetParent(a[0], false);
    ExpectNear(below.LocalToWorldMatrix(), ExpectedWorld(below));
    b.SetPosition({0, 5, 0});
    moved.SetParent(&b, false);
    ExpectNear(moved.LocalToWorldMatrix(), ExpectedWorld(moved));
    ExpectNear(below.LocalToWorldMatrix(), ExpectedWorld(below));

    // Its old chain moving no longer moves it.
    const glm::mat4 cached = below.LocalToWorldMatrix();
    a[1]->SetLocalPosition({100, 0, 0});
    EXPECT_EQ(below.LocalToWorldMatrix(), cached);
}

TEST_F(TransformTest, WorldWritesUnderAParentThatMovedLandWhereAsked) {
    std::vector<Transform*> chain = Chain(5);
    Transform& child = *chain[4];
    child.GetPosition();
    // The grandparent moves and turns; nothing below it is read before the child's world write.
    chain[2]->SetLocalPosition({7, 0, -3});
    chain[2]->SetLocalEulerAngles({0, 60, 0});
    child.SetPositionAndRotation({1, 2, 3}, QuatFromEuler({0, 30, 0}));
    ExpectNear(child.GetPosition(), {1, 2, 3});
    ExpectNear(child.GetEulerAngles(), {0, 30, 0});
    ExpectNear(child.LocalToWorldMatrix(), ExpectedWorld(child));

    chain[0]->Translate({0, 1, 0}, Space::World);
    child.Translate({0, 0, 2}, Space::World);
    ExpectNear(child.GetPosition(), {1, 3, 5});
}

TEST_F(TransformTest, ChangeFlagSeesAncestorWritesAndClearsPerTransform) {
    std::vector<Transform*> chain = Chain(3);
    Transform& root = *chain[0];
    Transform& child = *chain[1];
    Transform& grandchild = *chain[2];
    Transform& other = GameObject::Create("other").GetTransform();
    EXPECT_TRUE(grandchild.hasChanged) << "a new transform starts changed";
    Consume({&root, &child, &grandchild, &other});

    // A root write reaches the grandchild, whose cached pose was never read in between.
    root.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(root.hasChanged);
    EXPECT_TRUE(child.hasChanged);
    EXPECT_TRUE(grandchild.hasChanged);
    EXPECT_FALSE(other.hasChanged);

    // Clearing one leaves the others set.
    child.hasChanged = false;
    EXPECT_FALSE(child.hasChanged);
    EXPECT_TRUE(grandchild.hasChanged);
    EXPECT_TRUE(root.hasChanged);
    Consume({&root, &grandchild});

    // A write in the middle sets it and below, not above; an unrelated write sets nothing here.
    child.SetLocalScale({2, 2, 2});
    other.SetLocalPosition({0, 1, 0});
    EXPECT_FALSE(root.hasChanged);
    EXPECT_TRUE(child.hasChanged);
    EXPECT_TRUE(grandchild.hasChanged);

    // Cleared before reading anything: a later root write still reaches both.
    Consume({&child, &grandchild});
    root.SetLocalRotation(QuatFromEuler({0, 15, 0}));
    EXPECT_TRUE(grandchild.hasChanged);
    Consume(chain);

    // Set by hand, kept until cleared; a world write of the same pose still counts as a change.
    grandchild.hasChanged = true;
    EXPECT_TRUE(grandchild.hasChanged);
    EXPECT_FALSE(child.hasChanged);
    Consume(chain);
    child.SetPosition(child.GetPosition());
    EXPECT_TRUE(grandchild.hasChanged);
    Consume(chain);

    // Re-parenting changes the chain above, whichever pose is kept.
    grandchild.SetParent(&other, false);
    EXPECT_TRUE(grandchild.hasChanged);
    EXPECT_FALSE(child.hasChanged);
    grandchild.hasChanged = false;
    grandchild.SetParent(&child, true);
    EXPECT_TRUE(grandchild.hasChanged);
}

} // namespace
