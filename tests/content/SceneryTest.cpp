// The scenery around the battlefield: clear of the play area and drawn one batch per kind.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/Battlefield.h"
#include "content/Scenery.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

// The fence is a square, so distance from the middle is the larger of the two absolute
// coordinates: a point at (30, 5) is 30 out. Props must lie strictly beyond the fence, posts
// exactly on it. Places gives the layout as plain data, so no world is needed.
TEST(SceneryTest, PropsStandOutsideTheFenceAndNothingOnTheZonesOrInsideIt) {
    const Scenery::Layout layout = Scenery::Places();
    EXPECT_FALSE(layout.rocks.empty());
    EXPECT_FALSE(layout.trees.empty());
    for (const auto* list : {&layout.rocks, &layout.trees})
        for (const glm::vec2& p : *list)
            EXPECT_GT(std::max(std::abs(p.x), std::abs(p.y)), Scenery::kFenceHalfSize) << p.x << "," << p.y;
    // The fence runs around both zones with room to spare.
    const float zoneReach = std::max(Battlefield::kZoneSize.x / 2 + std::abs(Battlefield::kBlueZoneCenter.x),
                                     Battlefield::kZoneSize.z / 2 + std::abs(Battlefield::kRedZoneCenter.z));
    EXPECT_GT(Scenery::kFenceHalfSize, zoneReach + 3);
    for (const glm::vec2& p : layout.fencePosts)
        EXPECT_NEAR(std::max(std::abs(p.x), std::abs(p.y)), Scenery::kFenceHalfSize, 1e-4f);
    // The same places on every build.
    EXPECT_EQ(Scenery::Places().trees, layout.trees);
}

TEST(SceneryTest, EachKindSharesOneMeshAndMaterialAndNothingCollides) {
    eng::World world;
    Scenery::Build();
    std::vector<eng::MeshRenderer*> renderers;
    world.FindObjectsOfType(renderers);
    // Collects the distinct mesh and material pairs under each object name. Pointers are compared,
    // not contents, so two equal copies of a mesh would count as two.
    std::map<std::string, std::set<std::pair<const void*, const void*>>> batches;
    std::map<std::string, int> copies;
    for (const eng::MeshRenderer* r : renderers) {
        const std::string& name = r->GetGameObject().GetName();
        batches[name].insert({r->mesh.get(), r->material.get()});
        ++copies[name];
    }
    // A kind that was never built gets an empty entry from the lookup and fails the size check
    // with 0.
    for (const char* kind : {"Hills", "Rock", "Tree", "Fence"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(batches[kind].size(), 1u) << "one mesh and material: one instanced batch";
        EXPECT_GE(copies[kind], 1);
    }
    EXPECT_GE(copies["Fence"], 4 * 16) << "all the way round";
    EXPECT_EQ(world.CountObjectsOfType<eng::Collider>(), 0) << "for the eye only";
    // Every prop stands on the ground or the hills, none floating or buried.
    for (const eng::MeshRenderer* r : renderers) {
        const glm::vec3 p = r->GetTransform().GetPosition();
        // The hills themselves and props 60 or more out are left aside; only the nearer ones are
        // held to GroundHeight, within a quarter of a unit.
        if (r->GetGameObject().GetName() == "Hills" || std::max(std::abs(p.x), std::abs(p.z)) >= 60) continue;
        EXPECT_NEAR(p.y, Battlefield::GroundHeight(p.x, p.z), 0.25f) << r->GetGameObject().GetName();
    }
}
