// The free camera rig and its gestures: drags inside the ground rectangle, pinch and twist
// from injected touches, the desktop wheel and right-button twist.
#include <gtest/gtest.h>

#include <vector>

#include "camera/CameraController.h"
#include "camera/NavigationUI.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A rig with round numbers that the tests compute with: the pivot at the origin, the camera 20
// away within limits of 10 to 40, and a rectangle of 10 either way in x and 5 either way in z.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input is global state, so touches or axes left by another test would act on this rig. It
        // is cleared here and again in TearDown.
        eng::Input::Reset();
        eng::Input::simulateTouchWithMouse = false;
        // The pivot and the camera come before the controller, whose setup callback stores
        // pointers to them.
        pivot = &eng::GameObject::Create("Pivot").GetTransform();
        cam = &eng::GameObject::Create("Free Camera")
                   .AddComponent<eng::VirtualCamera>([&](eng::VirtualCamera& v) {
                       v.follow = pivot;
                       v.thirdPersonFollow.cameraDistance = 20;
                   });
        controller = &eng::GameObject::Create("Camera Controller")
                          .AddComponent<CameraController>([&](CameraController& c) {
                              c.dragSpeed = 2;
                              c.cameraFollow = pivot;
                              c.vCam = cam;
                              c.minX = -10;
                              c.maxX = 10;
                              c.minZ = -5;
                              c.maxZ = 5;
                              c.minCameraDistance = 10;
                              c.maxCameraDistance = 40;
                          });
        navigation = &eng::GameObject::Create("Navigation").AddComponent<NavigationUI>();
        // One frame passes before a test injects input, so the gestures meet a rig that has
        // already been updated once.
        world.Frame(kFrame);
    }
    void TearDown() override { eng::Input::Reset(); }

    // The pivot's yaw in (-180, 180].
    float Yaw() const {
        // Brings a yaw above 180 back to its negative form, so a turn reported as 315 reads as
        // -45.
        const float yaw = eng::EulerFromQuat(pivot->GetRotation()).y;
        return yaw > 180 ? yaw - 360 : yaw;
    }
    float Distance() const { return cam->thirdPersonFollow.cameraDistance; }

    // Two fingers land at a0/b0, then move to a1/b1 in one frame.
    void TwoFingerGesture(glm::vec2 a0, glm::vec2 b0, glm::vec2 a1, glm::vec2 b1) {
        // The landing gets a frame of its own because a gesture is measured from the fingers'
        // previous positions; the move then counts in full in the second frame.
        eng::Input::InjectTouchDown(0, a0);
        eng::Input::InjectTouchDown(1, b0);
        world.Frame(kFrame);
        eng::Input::InjectTouchMove(0, a1);
        eng::Input::InjectTouchMove(1, b1);
        world.Frame(kFrame);
    }

    eng::World world;
    eng::Transform* pivot = nullptr;
    eng::VirtualCamera* cam = nullptr;
    CameraController* controller = nullptr;
    NavigationUI* navigation = nullptr;
};

TEST_F(CameraRigTest, DragMovesThePivotAgainstTheFingerFasterWhenFarther) {
    // gain = dragSpeed * D / minD = 2 * 20 / 10 = 4
    controller->Drag({0.5f, 0, -0.25f});
    // The movement is multiplied by the gain and its sign is turned round: 0.5 * 4 gives x = -2,
    // and -0.25 * 4 gives z = +1.
    EXPECT_NEAR(pivot->GetPosition().x, -2.0f, 1e-5f);
    EXPECT_NEAR(pivot->GetPosition().z, 1.0f, 1e-5f);

    // Turned a quarter right, the pivot's local x is the world's -z.
    pivot->SetPosition({0, 0, 0});
    pivot->SetEulerAngles({0, 90, 0});
    // Zoom takes its amount off the distance, so a negative amount backs the camera away: 20 + 20
    // = 40.
    controller->Zoom(-20); // D = 40: gain 8
    controller->Drag({0.25f, 0, 0});
    EXPECT_NEAR(pivot->GetPosition().x, 0.0f, 1e-5f);
    // The drag asks for -0.25 * 8 = -2 along the pivot's local x. That axis is the world's -z
    // here, so the pivot ends at z = +2.
    EXPECT_NEAR(pivot->GetPosition().z, 2.0f, 1e-5f);
}

// A refused drag is dropped, not clamped. In the first case x would go from 10 to 11, so the z
// part is lost too although it stays inside. The last case would go from 15 to 14, which is nearer
// but still outside, and is refused as well.
TEST_F(CameraRigTest, ADragThatWouldLeaveTheRectangleIsRefusedWhole) {
    struct Case {
        const char* what;
        glm::vec3 start;
        glm::vec3 movement;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"at maxX pushed further +x, with an allowed z part", {10, 0, 0}, {-0.25f, 0, 0.25f}, false},
        {"at maxX pulled back inside", {10, 0, 0}, {0.25f, 0, 0.25f}, true},
        {"onto the edge exactly (inclusive)", {9, 0, 0}, {-0.25f, 0, 0}, true},
        {"past minZ", {0, 0, -4}, {0, 0, 0.5f}, false},
        {"outside the rectangle, even towards it", {15, 0, 0}, {0.25f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The start is set anew for each case, so one case's result does not feed the next.
        pivot->SetPosition(c.start);
        controller->Drag(c.movement);
        // 4 is the gain at the fixture's distance of 20, which no case changes.
        const glm::vec3 expected = c.moves ? c.start - c.movement * 4.0f : c.start;
        EXPECT_NEAR(pivot->GetPosition().x, expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(pivot->GetPosition().z, expected.z, 1e-5f) << c.what;
    }
}

TEST_F(CameraRigTest, ZoomAndPinchStopAtTheDistanceLimits) {
    // 20 - 15 would be 5, so the distance stops at 10; then 10 + 100 stops at 40.
    controller->Zoom(15);
    EXPECT_FLOAT_EQ(Distance(), 10.0f);
    controller->Zoom(-100);
    EXPECT_FLOAT_EQ(Distance(), 40.0f);

    // Back to the middle of the range, so that the first pinch is not cut off by a limit.
    controller->SetCameraDistance(20);
    // Spreading the fingers 100 pixels brings the camera 3 units closer.
    TwoFingerGesture({300, 500}, {400, 500}, {250, 500}, {450, 500});
    // The gap between the fingers grows from 100 to 200 pixels, and at 0.03 units per pixel that
    // takes 3 off 20.
    EXPECT_NEAR(Distance(), 17.0f, 1e-4f);
    // 1000 more pixels of spread would go far below the minimum.
    eng::Input::InjectTouchMove(0, {0, 500});
    eng::Input::InjectTouchMove(1, {1200, 500});
    world.Frame(kFrame);
    // 17 - 1000 * 0.03 would be -13.
    EXPECT_FLOAT_EQ(Distance(), 10.0f);
    // Pinching them together (1198 pixels) would go 35.9 units back: it stops at the maximum.
    eng::Input::InjectTouchMove(0, {599, 500});
    eng::Input::InjectTouchMove(1, {601, 500});
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(Distance(), 40.0f);
}

TEST_F(CameraRigTest, StillFingersChangeNothingAndATwoFingerFrameDoesNotDrag) {
    // The drag axis is held at 1 throughout, so a pivot that stays put shows that two fingers
    // suppress the drag, not that there was nothing to drag.
    eng::Input::SetVirtualAxis("Horizontal Drag", 1.0f);
    TwoFingerGesture({300, 500}, {400, 600}, {300, 500}, {400, 600});
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(Distance(), 20.0f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    EXPECT_EQ(pivot->GetPosition(), glm::vec3(0.0f));

    // Lifted, the same axis drags: 1 * gain 4 against the finger.
    eng::Input::InjectTouchUp(0, {300, 500});
    eng::Input::InjectTouchUp(1, {400, 600});
    world.Frame(kFrame);
    world.Frame(kFrame);
    // The bound is one-sided because two frames have passed: one drag gives -4, two give -8, and
    // both are inside the rectangle.
    EXPECT_LT(pivot->GetPosition().x, -3.9f);
}

TEST_F(CameraRigTest, CounterClockwiseTwistTurnsThePivotByAPositiveAngle) {
    // The finger-to-finger vector turns from pointing right to pointing up-right: +45 degrees.
    TwoFingerGesture({500, 500}, {400, 500}, {500, 500}, {400, 400});
    EXPECT_NEAR(Yaw(), 45.0f, 1e-3f);
    // Back clockwise by 45 and 45 more.
    eng::Input::InjectTouchMove(1, {400, 500});
    world.Frame(kFrame);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    eng::Input::InjectTouchMove(1, {400, 600});
    world.Frame(kFrame);
    EXPECT_NEAR(Yaw(), -45.0f, 1e-3f);
}

// Positive is from +x towards +y. A half turn comes out as +180, length does not matter, and a
// zero or nearly zero vector gives 0, since it has no usable direction.
TEST_F(CameraRigTest, SignedAngleTable) {
    struct Case {
        glm::vec2 from, to;
        float degrees;
    };
    const std::vector<Case> cases = {
        {{1, 0}, {0, 1}, 90}, {{1, 0}, {0, -1}, -90}, {{1, 0}, {-1, 0}, 180},
        {{2, 2}, {3, 3}, 0},  {{0, 0}, {1, 0}, 0},    {{1e-9f, 0}, {0, 1e-9f}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(NavigationUI::SignedAngle(c.from, c.to), c.degrees, 1e-3f);
}

TEST_F(CameraRigTest, WheelZoomsAsAPinchAndRightDragTwists) {
    eng::Input::InjectMouseScroll({0, 1});
    world.Frame(kFrame);
    // One wheel notch counts as kPixelsPerWheelNotch pixels of finger spread, at the same 0.03
    // units per pixel as a pinch.
    EXPECT_NEAR(Distance(), 20.0f - NavigationUI::kPixelsPerWheelNotch * 0.03f, 1e-4f);
    eng::Input::InjectMouseScroll({0, -100});
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(Distance(), 40.0f);

    eng::Input::InjectMouseMove({100, 100});
    eng::Input::InjectMouseButton(eng::Input::kSecondaryButton, true);
    world.Frame(kFrame);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f) << "the press only marks where the twist starts";
    eng::Input::InjectMouseMove({140, 120});
    world.Frame(kFrame);
    // The pointer moved 40 pixels across and 20 in y; just the horizontal part turns the pivot.
    EXPECT_NEAR(Yaw(), 40 * NavigationUI::kDegreesPerPixel, 1e-3f);
    eng::Input::InjectMouseButton(eng::Input::kSecondaryButton, false);
    world.Frame(kFrame);
    // With the button up, 260 more pixels of movement must leave the yaw alone.
    eng::Input::InjectMouseMove({400, 120});
    world.Frame(kFrame);
    EXPECT_NEAR(Yaw(), 40 * NavigationUI::kDegreesPerPixel, 1e-3f);
}

// The controller's own object stays active here. Were the gestures still read, the spread of 200
// pixels would bring the camera from 20 to 14.
TEST_F(CameraRigTest, GesturesStopWhileTheObjectIsInactive) {
    navigation->GetGameObject().SetActive(false);
    eng::Input::SetVirtualAxis("Horizontal Drag", 1.0f);
    TwoFingerGesture({300, 500}, {400, 500}, {200, 500}, {500, 500});
    EXPECT_FLOAT_EQ(Distance(), 20.0f);
    EXPECT_EQ(pivot->GetPosition(), glm::vec3(0.0f));
}

} // namespace
