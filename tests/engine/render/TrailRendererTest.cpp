// Trails headless: points recorded after movement, aged out on game time, drawn as a
// camera-facing ribbon that narrows and fades towards the tail.
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {
namespace {

constexpr double kFrame = 0.125;

class TrailRendererTest : public testing::Test {
protected:
    void SetUp() override {
        trail = &blade.AddComponent<TrailRenderer>([](TrailRenderer& t) {
            t.time = 0.5f; // four frames
            t.startWidth = 0.2f;
            t.endWidth = 0.0f;
            t.startColor = glm::vec4(1, 1, 1, 1);
            t.endColor = glm::vec4(1, 1, 1, 0);
            t.minVertexDistance = 0.1f;
        });
    }
    // Moves the blade one unit along +X per frame.
    void Fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            blade.GetTransform().Translate({1, 0, 0}, Space::World);
            world.Frame(kFrame);
        }
    }

    World world;
    GameObject& blade = GameObject::Create("Blade");
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, RecordsTheFlightAndDropsPointsOlderThanItsTime) {
    Fly(3);
    ASSERT_EQ(trail->PositionCount(), 3);
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(1, 0, 0));
    EXPECT_EQ(trail->GetPosition(2), glm::vec3(3, 0, 0));

    // Small moves below minVertexDistance add nothing.
    blade.GetTransform().Translate({0.05f, 0, 0}, Space::World);
    world.Frame(kFrame);
    EXPECT_EQ(trail->PositionCount(), 3);

    Fly(4);
    EXPECT_EQ(trail->PositionCount(), 4) << "only the last 0.5 s";
    EXPECT_NEAR(trail->GetPosition(0).x, 4.05f, 1e-4f);

    trail->emitting = false;
    Fly(2);
    EXPECT_EQ(trail->PositionCount(), 2) << "no new points, the old ones age out";
    Time::SetTimeScale(0.0f);
    Fly(10);
    EXPECT_EQ(trail->PositionCount(), 2) << "frozen with game time";
    Time::SetTimeScale(1.0f);
    Fly(2);
    EXPECT_EQ(trail->PositionCount(), 0);

    trail->emitting = true;
    Fly(2);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(TrailRendererTest, RibbonFacesTheCameraAndNarrowsAndFadesToTheTail) {
    Fly(3); // points at x = 1, 2, 3 with ages 0.25, 0.125, 0
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    const glm::vec3 eye(2, 10, 0); // straight above the middle
    trail->AppendGeometry(eye, positions, colors, uvs, indices);
    ASSERT_EQ(positions.size(), 6u);
    EXPECT_EQ(indices.size(), 12u);

    // The head (newest, last pair) is full width and opaque; older points narrower and fainter.
    const float headWidth = glm::distance(positions[4], positions[5]);
    const float oldWidth = glm::distance(positions[0], positions[1]);
    EXPECT_NEAR(headWidth, 0.2f, 1e-5f);
    EXPECT_NEAR(oldWidth, 0.2f * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(colors[5].a, 1.0f);
    EXPECT_FLOAT_EQ(colors[0].a, 0.5f);
    // Seen from above, the ribbon spreads across the flight in the ground plane.
    const glm::vec3 side = positions[5] - positions[4];
    EXPECT_NEAR(side.x, 0.0f, 1e-5f);
    EXPECT_NEAR(side.y, 0.0f, 1e-5f);

    // A second trail's indices continue after the first's vertices.
    const size_t first = positions.size();
    trail->AppendGeometry(eye, positions, colors, uvs, indices);
    EXPECT_GE(indices.back(), first);
}

TEST_F(TrailRendererTest, ReEnablingStartsAFreshTrail) {
    Fly(3);
    blade.SetActive(false);
    blade.GetTransform().SetPosition({50, 0, 0});
    blade.SetActive(true);
    EXPECT_EQ(trail->PositionCount(), 0) << "no streak from the old place to the new";
}

} // namespace
} // namespace eng
