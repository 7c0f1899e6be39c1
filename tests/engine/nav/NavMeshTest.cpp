// Baking a navmesh and querying it: what counts as walkable, snapping points onto the
// surface, paths around obstacles and to places that cannot be reached, surface rays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTestLevel.h"

using namespace eng;
using navtest::MakeLevel;

namespace {

// Bakes the level once and shares it among the tests of the suite. They must only query it,
// because a rebuild or a clear in one would carry over into the next. The mesh is made directly,
// without a World.
class NavMeshQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const navtest::TriangleSoup level = MakeLevel();
        mesh = new NavMesh();
        const NavMeshBuildResult built = mesh->Build(level.vertices, level.triangles);
        ASSERT_TRUE(built.Ok()) << built.error;
        ASSERT_GT(built.polygonCount, 0);
    }
    static void TearDownTestSuite() {
        delete mesh;
        mesh = nullptr;
    }
    static NavMesh* mesh;
};
NavMesh* NavMeshQueryTest::mesh = nullptr;

// Whether the segment a-b passes through the obstacle block's footprint.
bool CrossesBlock(const glm::vec3& a, const glm::vec3& b) {
    // Tests 101 evenly spaced points, both ends included. InsideBlock compares strictly, so a
    // segment that runs along the block's edge does not count as crossing.
    for (int i = 0; i <= 100; ++i)
        if (navtest::InsideBlock(a + (b - a) * (i / 100.0f))) return true;
    return false;
}

} // namespace

// A refused Build must change nothing: the cases run one after another against the same good
// navmesh, and its version and polygon count have to stay as they were after the first bake.
TEST(NavMeshBuildTest, BadInputFailsWithAReasonAndKeepsThePreviousNavmesh) {
    const navtest::TriangleSoup level = MakeLevel();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(level.vertices, level.triangles).Ok());
    const uint32_t version = mesh.Version();
    const int polygons = mesh.PolygonCount();

    navtest::TriangleSoup ceiling; // a floor seen from below: nothing to stand on
    ceiling.AddQuad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, -1, 0});
    // Three corners, enough for one valid triangle facing up, so that index 3 is the first one out
    // of range.
    const std::vector<glm::vec3> square = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    NavMeshBuildSettings flat;
    flat.agentMaxSlope = 90;
    NavMeshBuildSettings noHeight;
    noHeight.agentHeight = 0;
    struct Case {
        const char* name;
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> triangles;
        NavMeshBuildSettings settings;
        const char* expected; // part of the error
    };
    const Case cases[] = {
        {"empty", {}, {}, {}, "no triangles"},
        {"ragged indices", square, {0, 1, 2, 0}, {}, "multiple of 3"},
        {"index out of range", square, {0, 1, 3}, {}, "names vertex 3"},
        {"not a number", {{0, 0, 0}, {0, std::nanf(""), 1}, {1, 0, 1}}, {0, 1, 2}, {}, "vertex 1"},
        {"slope of 90", level.vertices, level.triangles, flat, "agentMaxSlope"},
        {"no height", level.vertices, level.triangles, noHeight, "agentHeight"},
        {"facing down", ceiling.vertices, ceiling.triangles, {}, "no walkable surface"},
    };
    for (const Case& c : cases) {
        const NavMeshBuildResult result = mesh.Build(c.vertices, c.triangles, c.settings);
        EXPECT_FALSE(result.Ok()) << c.name;
        // Matched on a fragment that names the culprit, such as the bad index, the vertex or the
        // setting, so the rest of the wording is free to change.
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.name << ": " << result.error;
        EXPECT_TRUE(mesh.IsBuilt()) << c.name;
        EXPECT_EQ(mesh.Version(), version) << c.name;
        EXPECT_EQ(mesh.PolygonCount(), polygons) << c.name;
    }
}

TEST(NavMeshBuildTest, SlopeLimitDecidesWhichRampsAreWalkable) {
    // Ramps up to platforms 1.5 m high, fine voxels so that only the slope limit decides.
    navtest::TriangleSoup soup;
    soup.AddFloor(-8, 8, -8, 8, 0);
    const float rise = 1.5f;
    // A steeper ramp needs less ground for the same rise: 1.5 / tan 60 is about 0.87 m, 1.5 / tan
    // 30 about 2.6 m.
    const float steepRun = rise / std::tan(60 * 3.14159265f / 180);
    const float gentleRun = rise / std::tan(30 * 3.14159265f / 180);
    soup.AddRamp(-4, -4 + steepRun, -6, -2, rise);
    // The box is 3 wide and centred 1.5 past the ramp's top, so its side starts exactly where the
    // ramp ends.
    soup.AddBox({-4 + steepRun + 1.5f, rise * 0.5f, -4}, {3, rise, 4});
    soup.AddRamp(-4, -4 + gentleRun, 2, 6, rise);
    soup.AddBox({-4 + gentleRun + 1.5f, rise * 0.5f, 4}, {3, rise, 4});
    const glm::vec3 steepMiddle(-4 + steepRun * 0.5f, rise * 0.5f, -4);
    const glm::vec3 gentleMiddle(-4 + gentleRun * 0.5f, rise * 0.5f, 4);

    struct Case {
        float maxSlope;
        bool steepWalkable, gentleWalkable;
    };
    // One limit between the two slopes, one above both and one below both.
    const Case cases[] = {{45, false, true}, {65, true, true}, {20, false, false}};
    for (const Case& c : cases) {
        NavMeshBuildSettings settings;
        settings.agentMaxSlope = c.maxSlope;
        settings.cellSize = 0.05f;
        // A fresh navmesh for each limit, so no result can stem from the previous bake.
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(soup.vertices, soup.triangles, settings).Ok()) << c.maxSlope;
        NavMeshHit hit;
        // The sample point is halfway up, 0.75 m above the floor and at least that far from the
        // platform's top, so within 0.3 m only the ramp itself can answer.
        EXPECT_EQ(mesh.SamplePosition(steepMiddle, 0.3f, hit), c.steepWalkable)
            << "60 degrees, limit " << c.maxSlope;
        EXPECT_EQ(mesh.SamplePosition(gentleMiddle, 0.3f, hit), c.gentleWalkable)
            << "30 degrees, limit " << c.maxSlope;
    }
}

TEST_F(NavMeshQueryTest, SamplePositionSnapsPointsAboveTheGroundOntoIt) {
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({5, 0.8f, -10}, 1.0f, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 5, 1e-3);
    EXPECT_NEAR(hit.position.z, -10, 1e-3);
    EXPECT_NEAR(hit.position.y, 0, 0.15);
    // The snap is purely vertical here, so the distance is the drop from 0.8 to the surface.
    EXPECT_NEAR(hit.distance, 0.8f - hit.position.y, 1e-3);
    EXPECT_GT(hit.normal.y, 0.99f);

    EXPECT_FALSE(mesh->SamplePosition({5, 3, -10}, 1.0f, hit)) << "the ground is farther than maxDistance";
    // The same hit object held a success before; a miss has to overwrite that flag.
    EXPECT_FALSE(hit.hit);
    // An infinite range is allowed and finds the floor 30 m below.
    EXPECT_TRUE(mesh->SamplePosition({5, 30, -10}, std::numeric_limits<float>::infinity(), hit));
    // A range of 0 finds nothing, even for a point at floor height.
    EXPECT_FALSE(mesh->SamplePosition({5, 0, -10}, 0.0f, hit));
}

TEST_F(NavMeshQueryTest, WalkableSurfaceFollowsSlopeClearanceAndAgentRadius) {
    // Halfway points of the ramps: x runs from 8 to about 11.46 on the gentle one, giving 9.73,
    // and from -12 to about -10.27 on the steep one, giving -11.13.
    const float gentleMid = (navtest::kGentleX0 + navtest::kGentleX1) * 0.5f;
    const float steepMid = (navtest::kSteepX0 + navtest::kSteepX1) * 0.5f;
    struct Case {
        const char* name;
        glm::vec3 point;
        bool walkable;
    };
    // The points beside the block bracket the navmesh edge, which lies half a metre from its side
    // at x = 2.5. With a search range of 0.2, the point at 2.2 reaches no farther than 2.4 and
    // finds nothing, while 2.8 is already on walkable floor.
    const Case cases[] = {
        {"open floor", {-8, 0, -8}, true},
        {"30 degree ramp", {gentleMid, navtest::kGentleRise * 0.5f, 12}, true},
        {"60 degree ramp", {steepMid, navtest::kSteepRise * 0.5f, 12}, false},
        {"top of the block", {0, navtest::kBlockHeight, 0}, true},
        {"floor under the block", {0, 0, 0}, false},
        {"floor within an agent radius of the block", {navtest::kBlockHalfX + 0.2f, 0, 0}, false},
        {"floor just beyond an agent radius of the block", {navtest::kBlockHalfX + 0.8f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(mesh->SamplePosition(c.point, 0.2f, hit), c.walkable) << c.name;
        // Voxels sit up to a cell height above the floor, and a slope adds its rise within a cell.
        if (c.walkable) {
            // A miss has no position worth comparing, so the height is checked for walkable points
            // only.
            EXPECT_NEAR(hit.position.y, c.point.y, 0.25) << c.name;
        }
    }
}

TEST_F(NavMeshQueryTest, PathGoesAroundTheBlock) {
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 4u) << "start, two corners of the block, end";
    EXPECT_NEAR(path.corners.front().x, -10, 1e-3);
    EXPECT_NEAR(path.corners.back().x, 10, 1e-3);
    // Starts at 1 because each segment joins a corner to the one before it.
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(CrossesBlock(path.corners[i - 1], path.corners[i])) << "segment " << i;
    // Around the 6 m side at half a metre clearance: 2 * |(7.5, 3.5)| + 5.
    EXPECT_NEAR(path.Length(), 2 * std::sqrt(7.5f * 7.5f + 3.5f * 3.5f) + 5, 0.3f);
}

TEST_F(NavMeshQueryTest, PathsUpRampsAreCompleteOnlyWhereTheSlopeIsWalkable) {
    struct Case {
        const char* name;
        glm::vec3 goal;
        NavMeshPathStatus status;
        float endHeight;
    };
    // The goals lie on the platforms' tops, 2 m past the ramps' upper ends and so in the middle of
    // 4 m boxes. Where the way up is not walkable, the path must end on the floor, at height 0.
    const Case cases[] = {
        {"platform up the 30 degree ramp",
         {navtest::kGentleX1 + 2, navtest::kGentleRise, 12},
         NavMeshPathStatus::Complete,
         navtest::kGentleRise},
        {"platform up the 60 degree ramp",
         {navtest::kSteepX1 + 2, navtest::kSteepRise, 12},
         NavMeshPathStatus::Partial,
         0},
        {"top of the block", {0, navtest::kBlockHeight, 0}, NavMeshPathStatus::Partial, 0},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        // Partial paths return true as well, so callers have to read the status to learn whether
        // the goal is reached.
        ASSERT_TRUE(mesh->CalculatePath({0, 0, -10}, c.goal, path)) << c.name;
        EXPECT_EQ(path.status, c.status) << c.name;
        EXPECT_NEAR(path.corners.back().y, c.endHeight, 0.2) << c.name;
    }
    NavMeshPath path;
    // The goal is 40 m beyond the edge of the floor. With no surface to aim for, the query fails
    // outright, leaving an invalid path without corners instead of a partial one.
    EXPECT_FALSE(mesh->CalculatePath({0, 0, -10}, {0, 0, 60}, path)) << "no navmesh near the goal";
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueryTest, RaycastStopsAtTheBlockEdge) {
    NavMeshHit hit;
    // True means the way is blocked, the reverse of a path query's result.
    ASSERT_TRUE(mesh->Raycast({-10, 0, 0}, {10, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    // The block's side is at x = -2 and the walkable edge half a metre before it, at -2.5. That is
    // 7.5 m from the start, with the edge normal pointing back at it.
    EXPECT_NEAR(hit.position.x, -navtest::kBlockHalfX - 0.5f, 0.2f)
        << "the edge keeps an agent radius off the block";
    EXPECT_NEAR(hit.normal.x, -1, 0.05f);
    EXPECT_NEAR(hit.distance, 10 - navtest::kBlockHalfX - 0.5f, 0.2f);

    EXPECT_FALSE(mesh->Raycast({-10, 0, -10}, {10, 0, -10}, hit)) << "nothing stands in the way";
    EXPECT_FALSE(hit.hit);
    // An unblocked ray reports its own end point as the position.
    EXPECT_NEAR(hit.position.x, 10, 1e-3);

    EXPECT_TRUE(mesh->Raycast({0, 0, 60}, {0, 0, 70}, hit)) << "a start off the navmesh is blocked at once";
    EXPECT_FLOAT_EQ(hit.distance, 0);
}

// The navmesh belongs to the world: the first world bakes one and ends with its scope, and the
// second must not inherit it.
TEST(NavMeshCurrentTest, EachWorldStartsWithoutANavmesh) {
    const navtest::TriangleSoup level = MakeLevel();
    {
        World world;
        EXPECT_FALSE(NavMesh::Current().IsBuilt());
        ASSERT_TRUE(NavMesh::Current().Build(level.vertices, level.triangles).Ok());
        // Repeated calls return the same object, so a navmesh built through one call is there for
        // the next.
        EXPECT_EQ(&NavMesh::Current(), &NavMesh::Current());
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::Current().SamplePosition({1, 0, -10}, 0.5f, hit));
        world.Frame(1.0 / 60);
    }
    World next;
    EXPECT_FALSE(NavMesh::Current().IsBuilt());
    NavMeshHit hit;
    // The same query that succeeded in the first world; without a navmesh it simply finds nothing.
    EXPECT_FALSE(NavMesh::Current().SamplePosition({1, 0, -10}, 0.5f, hit));
}
