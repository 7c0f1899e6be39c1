// Camera conversions between screen, viewport and world, headless (screen size from Screen).
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"

namespace eng {
namespace {

// In pixels. It allows for float rounding on the way through the projection and back.
constexpr float kPixelTolerance = 0.02f;

class CameraTest : public testing::Test {
protected:
    // The screen size is global, and the expected numbers below rely on 720 x 1280, whose middle
    // is (360, 640).
    void SetUp() override { Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight); }

    // A battlefield camera: up and behind the origin, looking down at it.
    Camera& MakeCamera(const glm::vec3& position = {0, 12, -14}, const glm::vec3& euler = {40, 0, 0}) {
        GameObject& g = GameObject::Create("Main Camera");
        // With this tag the camera is preferred by Camera::Main(), which the last test depends on.
        g.SetTag(Camera::mainCameraTag);
        g.GetTransform().SetPosition(position);
        g.GetTransform().SetEulerAngles(euler);
        return g.AddComponent<Camera>();
    }

    // Lives for one test, so cameras left by an earlier test can't turn up in Camera::Main().
    World world;
};

// Where a ray meets the ground plane y = 0.
glm::vec3 HitGround(const Ray& ray) {
    // Solves origin.y + t * direction.y = 0. From a height of 12 with direction.y = -0.6, t is 20.
    // A level ray would divide by zero and a rising one would give a point behind the start, so
    // callers need a ray that points down.
    const float t = -ray.origin.y / ray.direction.y;
    return ray.GetPoint(t);
}

TEST_F(CameraTest, ScreenPointThroughGroundAndBackLandsOnTheSamePixel) {
    // The sideways offset and the 20 degree yaw keep the view off the world axes, so a mixed-up
    // axis or sign can't cancel out.
    Camera& camera = MakeCamera({3, 12, -14}, {40, 20, 0});
    // The middle, two bottom corners, points off the axis and a fractional pixel, which must not
    // be rounded.
    const std::vector<glm::vec2> points = {{360, 640}, {0, 0},     {719, 0},
                                           {50, 300},  {700, 500}, {360.5f, 100.25f}};
    for (const glm::vec2& pixel : points) {
        const Ray ray = camera.ScreenPointToRay(pixel);
        ASSERT_LT(ray.direction.y, 0.0f) << "every pixel of this view sees the ground";
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane.
        EXPECT_NEAR(
            glm::dot(ray.origin - camera.GetTransform().GetPosition(), camera.GetTransform().Forward()),
            camera.nearClipPlane, 1e-3f);

        const glm::vec3 ground = HitGround(ray);
        const glm::vec3 back = camera.WorldToScreenPoint(ground);
        EXPECT_NEAR(back.x, pixel.x, kPixelTolerance) << pixel.x << "," << pixel.y;
        EXPECT_NEAR(back.y, pixel.y, kPixelTolerance) << pixel.x << "," << pixel.y;
        // Depth is measured along the viewing direction, not as the distance to the camera; away
        // from the middle of the picture the two differ.
        const float depth =
            glm::dot(ground - camera.GetTransform().GetPosition(), camera.GetTransform().Forward());
        EXPECT_NEAR(back.z, depth, 1e-3f);
        // And from the screen point with that depth back into the world.
        const glm::vec3 world = camera.ScreenToWorldPoint(back);
        // Closes the loop: the z from WorldToScreenPoint is the depth that ScreenToWorldPoint
        // expects.
        EXPECT_NEAR(glm::distance(world, ground), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheLeftHandedWorld) {
    // Looking along +Z from the origin: +X is to the right of the picture, +Y up.
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // A point on the viewing axis lands in the middle of the screen, with its distance of 10 as z.
    const glm::vec3 ahead = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 360.0f, kPixelTolerance);
    EXPECT_NEAR(ahead.y, 640.0f, kPixelTolerance);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 10}).x, 360.0f);
    // Screen y grows upwards, so a higher point has a larger y.
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 10}).y, 640.0f);
    // A point behind the camera still gets coordinates; the negative z is how a caller can tell.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}).z, 0.0f) << "behind the camera";

    // The top edge of the picture is half the vertical field of view above the axis.
    const glm::vec3 top = camera.ViewportToWorldPoint({0.5f, 1.0f, 10.0f});
    // With the camera at the origin, y / z is the tangent of the angle above the axis, so the
    // depth of 10 cancels out.
    EXPECT_NEAR(glm::degrees(std::atan2(top.y, top.z)), camera.fieldOfView * 0.5f, 1e-3f);
    EXPECT_NEAR(camera.Aspect(), 720.0f / 1280.0f, 1e-6f);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelSpace) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Position and size as fractions of the target: the right half of 720 starts at 360 and is 360
    // wide.
    camera.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(camera.PixelRect(), glm::ivec4(360, 0, 360, 1280));
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 5});
    // Screen points count from the whole screen's edge, so the middle of the right half is 360 +
    // 180 = 540.
    EXPECT_NEAR(centre.x, 540.0f, kPixelTolerance);
    // Viewport points count within the camera's own rectangle, so its middle stays 0.5.
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 0, 5}).x, 0.5f, 1e-5f);

    // Back to the full rectangle first; the right half of the 256 x 128 texture would give an
    // aspect of 1 and a middle at 192.
    camera.rect = {0, 0, 1, 1};
    camera.targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(camera.TargetSize(), glm::ivec2(256, 128));
    EXPECT_NEAR(camera.Aspect(), 2.0f, 1e-6f);
    // The texture now replaces the screen as pixel space, so the middle is (128, 64).
    const glm::vec3 c = camera.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(c.x, 128.0f, kPixelTolerance);
    EXPECT_NEAR(c.y, 64.0f, kPixelTolerance);
}

TEST_F(CameraTest, OrthographicRaysRunParallelToTheView) {
    Camera& camera = MakeCamera({0, 10, 0}, {90, 0, 0}); // straight down
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;
    // A corner and the middle are compared because with perspective their directions would differ.
    const Ray corner = camera.ScreenPointToRay(glm::vec2(0, 0));
    const Ray middle = camera.ScreenPointToRay(glm::vec2(360, 640));
    EXPECT_NEAR(glm::distance(corner.direction, glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(middle.direction, glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    // Half the height is orthographicSize; the bottom of the picture is world -Z here.
    const glm::vec3 ground = HitGround(corner);
    EXPECT_NEAR(ground.z, -8.0f, 1e-3f);
    // Half the width is half the height times the aspect: 8 * 720 / 1280 = 4.5.
    EXPECT_NEAR(ground.x, -8.0f * 720.0f / 1280.0f, 1e-3f);
    const glm::vec3 back = camera.WorldToScreenPoint(ground);
    EXPECT_NEAR(back.x, 0.0f, kPixelTolerance);
    EXPECT_NEAR(back.y, 0.0f, kPixelTolerance);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& first = GameObject::Create("First");
    // Has no main camera tag, so it can only be found by the fallback.
    Camera& untagged = first.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &untagged);

    Camera& tagged = MakeCamera();
    EXPECT_EQ(Camera::Main(), &tagged) << "the tag wins over enabling order";
    // Disabling the component and deactivating its object are tried in turn, as either one must
    // take the camera out of the running.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &untagged);
    tagged.SetEnabled(true);
    tagged.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &untagged);
    // The tagged camera still exists but its object is inactive, so only the untagged one is
    // listed.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);

    world.Destroy(first);
    // Carries out the pending destroy now, without running a frame. With the other camera
    // inactive, none is left to be main.
    world.FlushDestroys();
    EXPECT_EQ(Camera::Main(), nullptr);
    // Activating the object again is enough to bring its camera back; nothing has to be added
    // anew.
    tagged.GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &tagged);
}

} // namespace
} // namespace eng
