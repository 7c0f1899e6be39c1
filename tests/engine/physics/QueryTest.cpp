// Scene queries against layer masks: ray casts (unlimited length, point, normal, distance,
// collider), sphere checks and overlaps; disabled colliders and triggers.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/MeshCollider.h"

namespace eng::test {
namespace {

// Ground and units are kept on separate layers, so a mask can pick one and leave out the other.
class QueryTest : public PhysicsTest {
protected:
    static constexpr int kGroundLayer = 8;
    static constexpr int kUnitLayer = 9;

    // A unit-sized box on a layer, standing on x at height 1.
    GameObject& Post(const std::string& name, float x, int layer) {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(layer);
        g.GetTransform().SetPosition({x, 1, 0});
        g.AddComponent<BoxCollider>();
        return g;
    }

    // Compares object addresses, so equal names cannot confuse it.
    static bool Contains(const std::vector<Collider*>& list, const GameObject& g) {
        return std::any_of(list.begin(), list.end(), [&](Collider* c) { return &c->GetGameObject() == &g; });
    }
};

TEST_F(QueryTest, RayReportsTheNearestHitOnTheMaskedLayers) {
    GameObject& ground = Ground(0.0f, kGroundLayer);
    GameObject& near = Post("near", 5, kUnitLayer);
    Post("far", 10, kUnitLayer);
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {2, 0, 0}, hit)); // the direction need not be unit
    EXPECT_EQ(hit.collider, near.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // In world units, not in multiples of the direction given: with the length 2 used above, those
    // would make it 2.25.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // Straight down from far above, past the posts: only the ground's layer.
    ASSERT_TRUE(Physics::Raycast({5, 1000, 0}, {0, -1, 0}, hit, Physics::kInfinity, 1u << kGroundLayer));
    EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 1000.0f, 1e-2f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    // The nearest face is 4.5 away, beyond the 4.0 allowed.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 4.0f));            // too short
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100.0f, 1u << 3)); // nothing on that layer
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit));                  // no direction
    // Both posts lie on the positive side of x, behind this ray.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {-1, 0, 0}, hit, Physics::kInfinity, 1u << kUnitLayer));

    // Read by index below, so the hits must come nearest first: faces at 4.5 and 9.5. The mask
    // keeps the ground out of the count.
    const std::vector<RaycastHit> all =
        Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, Physics::kInfinity, 1u << kUnitLayer);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[0].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-4f);
}

TEST_F(QueryTest, DisabledAndIgnoreRaycastCollidersAreNotHit) {
    GameObject& post = Post("post", 5, 0);
    // Nearer than the post, so it would be the hit if the default mask let its layer through; the
    // cast with kAllLayers shows that it does.
    GameObject& hidden = Post("hidden", 3, 2); // "Ignore Raycast"
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &post);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, Physics::kAllLayers));
    EXPECT_EQ(&hit.collider->GetGameObject(), &hidden);

    // No step is run from here on: queries must follow the enabled and active states at once.
    post.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_FALSE(Physics::CheckSphere({5, 1, 0}, 1.0f));
    post.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::CheckSphere({5, 1, 0}, 1.0f));
    // The collider itself stays enabled; switching off its object must be enough to hide it.
    post.SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere({5, 1, 0}, 1.0f));
}

TEST_F(QueryTest, TriggersAreSkippedUnlessAsked) {
    GameObject& zone = Post("zone", 5, 0);
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    Steps(1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_FALSE(Physics::CheckSphere({5, 1, 0}, 0.2f));
    // Changes what a query does when it names no trigger mode. A mode passed explicitly still
    // wins, as the last check shows. The fixture's constructor sets this back to false for the
    // next test.
    Physics::SetQueriesHitTriggers(true);
    EXPECT_TRUE(Physics::CheckSphere({5, 1, 0}, 0.2f));
    EXPECT_FALSE(Physics::CheckSphere({5, 1, 0}, 0.2f, Physics::kDefaultRaycastLayers,
                                      QueryTriggerInteraction::Ignore));
}

TEST_F(QueryTest, SphereCheckAndOverlapHonourTheMask) {
    GameObject& a = Post("a", 0, kUnitLayer);
    GameObject& b = Post("b", 1.5f, kUnitLayer);
    GameObject& c = Post("c", 1.0f, kGroundLayer);
    Post("far", 10, kUnitLayer);
    Steps(1);
    // The sphere reaches a's face at x = 0.5 and b's at x = 1.
    const glm::vec3 centre(0.75f, 1, 0);
    // The sphere covers x from 0.45 to 1.05, which is 0.05 into a and 0.05 into b. Its centre lies
    // inside c, so only the mask keeps c out of this list.
    const auto units = Physics::OverlapSphere(centre, 0.3f, 1u << kUnitLayer);
    EXPECT_EQ(units.size(), 2u);
    EXPECT_TRUE(Contains(units, a));
    EXPECT_TRUE(Contains(units, b));
    EXPECT_EQ(Physics::OverlapSphere(centre, 0.3f).size(), 3u);
    EXPECT_TRUE(Contains(Physics::OverlapSphere(centre, 0.3f), c));
    EXPECT_TRUE(Physics::CheckSphere(centre, 0.3f, 1u << kGroundLayer));
    // Covers x from 4.5 to 5.5, in the gap between b, which ends at 2, and the far post, which
    // starts at 9.5.
    EXPECT_FALSE(Physics::CheckSphere({5, 1, 0}, 0.5f, Physics::kAllLayers));
    EXPECT_FALSE(Physics::CheckSphere({0, 3, 0}, 0.45f, Physics::kAllLayers)); // 0.05 above a
}

TEST_F(QueryTest, HitsNameTheColliderOfACompoundBodyAndFindItsBody) {
    GameObject& body = GameObject::Create("body");
    body.GetTransform().SetPosition({0, 1, 0});
    auto& rb = body.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    body.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.5f; });
    // A child with a collider and no Rigidbody of its own, so its box belongs to the parent's
    // body. It is centred at z = 3 and spans 2.5 to 3.5.
    GameObject& arm = GameObject::Create("arm", &body.GetTransform());
    arm.GetTransform().SetLocalPosition({0, 0, 3});
    auto& armBox = arm.AddComponent<BoxCollider>();
    Steps(1);
    RaycastHit hit;
    // Comes from the arm's side and meets its face at z = 3.5, hence the distance 6.5. The hit
    // names the arm's collider but the parent's Rigidbody.
    ASSERT_TRUE(Physics::Raycast({0, 1, 10}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, &armBox);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(armBox.GetAttachedRigidbody(), &rb);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    // From the other side the body's own sphere is first, at z = -0.5.
    ASSERT_TRUE(Physics::Raycast({0, 1, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, body.GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // Covers z from 2.2 to 2.6: it enters the arm's box at 2.5 and stays clear of the body's
    // sphere, which ends at 0.5.
    const auto found = Physics::OverlapSphere({0, 1, 2.4f}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &armBox);
}

TEST_F(QueryTest, TriangleMeshGroundIsHitFromAboveWithItsSlope) {
    auto mesh = std::make_shared<CollisionMesh>();
    // A 20 x 20 square tilted 30 degrees about Z, through the origin.
    const float c = std::cos(30 * kDeg2Rad) * 10, s = std::sin(30 * kDeg2Rad) * 10;
    mesh->vertices = {{-c, -s, -10}, {c, s, -10}, {c, s, 10}, {-c, -s, 10}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject& ground = GameObject::Create("slope");
    ground.AddComponent<MeshCollider>([&](MeshCollider& m) { m.sharedMesh = mesh; });
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 50, 3}, {0, -1, 0}, hit));
    // At x = 2 that gives a height of about 1.155.
    EXPECT_NEAR(hit.point.y, 2 * std::tan(30 * kDeg2Rad), 1e-3f);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(hit.normal, glm::vec3(0, 1, 0)))), 30.0f, 1e-2f);
    EXPECT_GT(hit.normal.y, 0.0f); // facing the ray whichever way the triangles wind
}

// A long ray at level geometry lands on the face itself (the ground's height is read this
// way), wherever the box is turned and placed off its object, and is reported once.
TEST_F(QueryTest, RaysMeetAStaticBoxExactlyOnItsFace) {
    GameObject& block = GameObject::Create("block");
    block.GetTransform().SetPosition({10, 0, -5});
    block.GetTransform().SetEulerAngles({0, 30, 0});
    // With its centre raised by 1, the box spans y from 0 to 2 in the block's space, x from -2 to
    // 2 and z from -3 to 3. The points in the cases below are on these faces.
    block.AddComponent<BoxCollider>([](BoxCollider& b) {
        b.size = {4, 2, 6};
        b.center = {0, 1, 0};
    });
    GameObject& slab = GameObject::Create("slab");
    slab.GetTransform().SetPosition({100, 0, 0});
    // The centre is lowered by half the height, so the upper face lies at y = 0, over x from 80 to
    // 120 and z from -20 to 20.
    slab.AddComponent<BoxCollider>([](BoxCollider& b) {
        b.size = {40, 4, 40};
        b.center = {0, -2, 0};
    });
    Steps(1);
    struct Case {
        glm::vec3 from, dir; // in the block's own space
        bool hits;
        glm::vec3 point, normal; // likewise
    };
    // Makes the slanting direction a unit vector. That ray starts at y = 60, z = -60, falls 58 to
    // the top face at y = 2 and so moves 58 in z, landing at z = -2. The last case passes 0.05
    // outside the face at x = 2 and must miss.
    const float d = 1 / std::sqrt(2.0f);
    const Case cases[] = {
        {{1, 80, 2}, {0, -1, 0}, true, {1, 2, 2}, {0, 1, 0}},
        {{-90, 1.5f, 0.5f}, {1, 0, 0}, true, {-2, 1.5f, 0.5f}, {-1, 0, 0}},
        {{0, 60, -60}, {0, -d, d}, true, {0, 2, -2}, {0, 1, 0}},
        {{2.05f, 80, 0}, {0, -1, 0}, false, {}, {}},
    };
    const Transform& t = block.GetTransform();
    // A wide slab read from high above, as the battlefield's flat ground is.
    float worst = 0;
    // The samples stay inside the slab's edges, so each ray has to hit. The face is at y = 0,
    // which makes the height of a hit its error.
    for (float x = 80.5f; x < 120; x += 0.7f)
        for (float z = -19.5f; z < 20; z += 0.7f) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100));
            worst = std::max(worst, std::abs(hit.point.y));
        }
    EXPECT_LT(worst, 1e-3f);
    for (const Case& c : cases) {
        // The start point takes the whole transform, the direction only the rotation, since it
        // must not be shifted by the block's position.
        const glm::vec3 from = t.TransformPoint(c.from), dir = t.GetRotation() * c.dir;
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(from, dir, hit, 200), c.hits) << c.from.x << "," << c.from.y;
        // One hit per ray: neither the face where it leaves the box nor a second report of the
        // same box may count.
        EXPECT_EQ(Physics::RaycastAll(from, dir, 200).size(), c.hits ? 1u : 0u);
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider, block.GetComponent<BoxCollider>());
        // Taken back into the block's space, where the expected point is written without the 30
        // degree turn.
        const glm::vec3 local = t.InverseTransformPoint(hit.point);
        EXPECT_NEAR(local.x, c.point.x, 1e-3f);
        EXPECT_NEAR(local.y, c.point.y, 1e-3f);
        EXPECT_NEAR(local.z, c.point.z, 1e-3f);
        // The dot product of two unit vectors is 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(hit.normal, t.GetRotation() * c.normal), 1.0f, 1e-4f);
    }
}

TEST_F(QueryTest, QueriesSeeParkedKinematicBodiesWhereTheirTransformsPutThem) {
    GameObject& bone = KinematicBox("bone", {0, 1, 0}, {0.2f, 0.2f, 0.2f}, kUnitLayer);
    Steps(1);
    EXPECT_EQ(PhysicsWorld::Get().Stats().kinematicParked, 1);
    for (int i = 1; i <= 5; ++i) {
        // Set on the transform directly, without MovePosition, so the step has to pick the new
        // place up by itself.
        bone.GetTransform().SetPosition({static_cast<float>(i), 1, 0});
        Steps(1);
        RaycastHit hit;
        // The box is 0.2 wide and moves a whole unit each time, so a query that still used the
        // previous pose would miss it. Its top is at 1 + 0.1 = 1.1.
        ASSERT_TRUE(Physics::Raycast({static_cast<float>(i), 10, 0}, {0, -1, 0}, hit)) << i;
        EXPECT_NEAR(hit.point.y, 1.1f, 5e-3f);
    }
    // Until the next step the query sees the stepped pose, or the new one after a sync.
    bone.GetTransform().SetPosition({20, 1, 0});
    // The last step left the bone at x = 5, and a query alone does not pull in the changed
    // transform.
    EXPECT_FALSE(Physics::CheckSphere({20, 1, 0}, 0.3f));
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::CheckSphere({20, 1, 0}, 0.3f));
}

TEST_F(QueryTest, QueriesSeeCollidersAddedThisFrame) {
    // No step and no sync between adding the collider and casting the ray: the query has to find
    // it without either.
    Post("fresh", 5, 0);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
}

} // namespace
} // namespace eng::test
