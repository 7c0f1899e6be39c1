// The shadow map's box: it holds what the camera sees within the shadow distance, keeps
// its size while the camera turns, and moves in whole texels.
#include "engine/render/ShadowProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Screen.h"

namespace eng {
namespace {

constexpr int kResolution = 2048;
constexpr float kDistance = 50.0f;

class ShadowProjectionTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
        GameObject& g = GameObject::Create("Camera");
        camera = &g.AddComponent<Camera>();
        Place({0, 15, -20}, {35, 0, 0});
    }
    void Place(const glm::vec3& position, const glm::vec3& euler) {
        camera->GetTransform().SetPosition(position);
        camera->GetTransform().SetEulerAngles(euler);
    }
    glm::vec3 ShadowCoord(const ShadowProjection& s, const glm::vec3& world) {
        const glm::vec4 c = s.shadowMatrix * glm::vec4(world, 1.0f);
        return glm::vec3(c) / c.w;
    }

    World world;
    Camera* camera = nullptr;
    const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
};

TEST_F(ShadowProjectionTest, EverythingSeenWithinTheShadowDistanceIsInsideTheMap) {
    const ShadowProjection s = ShadowProjection::Fit(camera->GetView(), sun, kDistance, kResolution);
    std::vector<glm::vec3> seen;
    for (float vx : {0.0f, 0.5f, 1.0f})
        for (float vy : {0.0f, 0.5f, 1.0f})
            for (float depth : {camera->nearClipPlane, 10.0f, kDistance})
                seen.push_back(camera->ViewportToWorldPoint({vx, vy, depth}));
    for (const glm::vec3& p : seen) {
        const glm::vec3 c = ShadowCoord(s, p);
        EXPECT_GT(c.x, 0.0f);
        EXPECT_LT(c.x, 1.0f);
        EXPECT_GT(c.y, 0.0f);
        EXPECT_LT(c.y, 1.0f);
        EXPECT_GT(c.z, 0.0f);
        EXPECT_LT(c.z, 1.0f);
    }
    // A caster up the light from the view (a tall thing just outside it) still lands in
    // the map, nearer the light than what it shades.
    const glm::vec3 ground = camera->ViewportToWorldPoint({0.5f, 0.5f, 20.0f});
    const glm::vec3 caster = ground - sun * 30.0f;
    EXPECT_GT(ShadowCoord(s, caster).z, 0.0f);
    EXPECT_LT(ShadowCoord(s, caster).z, ShadowCoord(s, ground).z);
    EXPECT_NEAR(glm::distance(glm::vec2(ShadowCoord(s, caster)), glm::vec2(ShadowCoord(s, ground))), 0.0f,
                1e-4f)
        << "a caster and its shadow share a texel";
}

TEST_F(ShadowProjectionTest, TexelsKeepTheirSizeAndGridAsTheCameraMovesAndTurns) {
    const float texel = ShadowProjection::Fit(camera->GetView(), sun, kDistance, kResolution).texelWorldSize;
    EXPECT_GT(texel, 0.0f);
    EXPECT_LT(texel, 0.1f) << "fine enough for a fighter's shadow";
    const std::vector<std::pair<glm::vec3, glm::vec3>> poses = {
        {{0.013f, 15, -20}, {35, 0, 0}}, {{3.3f, 15.2f, -19.7f}, {35, 17, 0}}, {{-7, 22, 4}, {50, 200, 0}}};
    for (const auto& [position, euler] : poses) {
        Place(position, euler);
        const ShadowProjection s = ShadowProjection::Fit(camera->GetView(), sun, kDistance, kResolution);
        EXPECT_NEAR(s.texelWorldSize, texel, 1e-6f);
        // The world origin sits on a texel corner whatever the pose.
        const glm::vec2 texels = glm::vec2(ShadowCoord(s, glm::vec3(0.0f))) * static_cast<float>(kResolution);
        EXPECT_NEAR(texels.x, std::round(texels.x), 2e-2f);
        EXPECT_NEAR(texels.y, std::round(texels.y), 2e-2f);
    }
}

} // namespace
} // namespace eng
