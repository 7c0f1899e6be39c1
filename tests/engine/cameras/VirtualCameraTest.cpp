// Virtual cameras: the bodies' placement, priorities and the blend on real time.
#include <gtest/gtest.h>

#include "engine/cameras/CameraBrain.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"

using namespace eng;

namespace {
// A small scene with two virtual cameras and one real camera that the brain moves. The world is
// the first member, so it exists before the constructor creates objects in it.
struct Rig {
    World world;
    Transform* pivot;
    Transform* unit;
    VirtualCamera* free;
    VirtualCamera* orbit;
    Camera* camera;
    CameraBrain* brain;
    Rig() {
        pivot = &GameObject::Create("pivot").GetTransform();
        unit = &GameObject::Create("unit").GetTransform();
        // Away from the pivot at the origin, so a camera following the wrong target ends up in a
        // visibly different place.
        unit->SetPosition({10, 0, 0});
        free = &GameObject::Create("free").AddComponent<VirtualCamera>([&](VirtualCamera& v) {
            v.follow = pivot;
            v.thirdPersonFollow.cameraDistance = 20;
            v.thirdPersonFollow.pitch = 45;
            // Without damping the camera reaches its place in the first frame, which lets the
            // tests compare positions after a single step.
            v.thirdPersonFollow.damping = 0;
        });
        GameObject& orbitObject = GameObject::Create("orbit");
        // Deactivated before the component is added, so the higher priority of 20 has no effect
        // until a test activates the object.
        orbitObject.SetActive(false);
        orbit = &orbitObject.AddComponent<VirtualCamera>([&](VirtualCamera& v) {
            v.priority = 20;
            v.follow = unit;
            v.body = VirtualCameraBody::FreeLook;
        });
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag(Camera::mainCameraTag);
        camera = &cam.AddComponent<Camera>();
        brain = &cam.AddComponent<CameraBrain>([](CameraBrain& b) { b.blendTime = 0.5f; });
    }
};
} // namespace

TEST(VirtualCameraTest, ThirdPersonFollowSitsBehindAndAboveThePivotLookingAtIt) {
    Rig rig;
    rig.world.Frame(0.02);
    const glm::vec3 p = rig.camera->GetTransform().GetPosition();
    // At a pitch of 45 degrees the distance of 20 splits into about 14.14 up and 14.14 back.
    EXPECT_NEAR(p.y, 20 * std::sin(glm::radians(45.0f)), 1e-3);
    EXPECT_NEAR(p.z, -20 * std::cos(glm::radians(45.0f)), 1e-3);
    const glm::vec3 toPivot = glm::normalize(rig.pivot->GetPosition() - p);
    EXPECT_GT(glm::dot(rig.camera->GetTransform().Forward(), toPivot), 0.9999f);
    // Turning the pivot turns the view with it.
    rig.pivot->SetEulerAngles({0, 90, 0});
    rig.world.Frame(0.02);
    // After a yaw of 90 degrees the pivot faces +X, so behind it is now -X.
    EXPECT_NEAR(rig.camera->GetTransform().GetPosition().x, -20 * std::cos(glm::radians(45.0f)), 1e-3);
}

TEST(VirtualCameraTest, HigherPriorityTakesOverWithABlendOnRealTimeAndBackAgain) {
    Rig rig;
    rig.world.Frame(0.02);
    EXPECT_EQ(rig.brain->LiveCamera(), rig.free);
    Time::SetTimeScale(0); // the blend must not depend on game time
    rig.orbit->GetGameObject().SetActive(true);
    rig.world.Frame(0.02);
    // The live camera changes at once, while the picture is still blending towards it.
    EXPECT_EQ(rig.brain->LiveCamera(), rig.orbit);
    EXPECT_TRUE(rig.brain->IsBlending());
    // 30 frames of 0.02 s are 0.6 s, more than the blend time of 0.5 s.
    for (int i = 0; i < 30; ++i) rig.world.Frame(0.02);
    EXPECT_FALSE(rig.brain->IsBlending());
    const CameraPose target = rig.orbit->TargetPose();
    EXPECT_NEAR(glm::distance(rig.camera->GetTransform().GetPosition(), target.position), 0, 1e-3);
    // Free look: x = 0 at the middle rig puts the camera behind the target (-z), 6 away.
    EXPECT_NEAR(target.position.z, -6, 1e-4);
    EXPECT_NEAR(target.position.y, 2.5f, 1e-4);
    rig.orbit->freeLook.xAxisValue = 90;
    // The pose follows the changed axis value without another frame. The unit stands at x = 10 and
    // the camera is 6 behind, so x becomes 4.
    EXPECT_NEAR(rig.orbit->TargetPose().position.x, 10 - 6, 1e-4) << "orbit of 90 degrees";
    rig.orbit->GetGameObject().SetActive(false);
    // One frame is enough for the brain to fall back to the other camera; whether that blend has
    // finished is not checked.
    rig.world.Frame(0.02);
    EXPECT_EQ(rig.brain->LiveCamera(), rig.free);
}
