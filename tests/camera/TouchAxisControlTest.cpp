// The on-screen touch pad that feeds the camera axes, driven through the real ray caster.
#include <gtest/gtest.h>

#include "camera/TouchAxisControl.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiFixture.h"

namespace {

// A stretched pad feeding two test axes. The sensitivities differ, 2 across and 0.5 up, so swapped
// axes or a missing factor would show in the numbers.
class TouchAxisControlTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::Input::Reset();
        eng::Input::simulateTouchWithMouse = false;
        eng::RectTransform& rect = eng::UiBuilder::CreateStretched("Pad", *root);
        // Fully transparent, yet it gives the ray caster something to hit, so that presses reach
        // the pad.
        rect.GetGameObject().AddComponent<eng::Image>([](eng::Image& i) { i.color = glm::vec4(0.0f); });
        pad = &rect.GetGameObject().AddComponent<TouchAxisControl>([](TouchAxisControl& c) {
            c.horizontalAxis = "Test X";
            c.verticalAxis = "Test Y";
            c.sensitivity = {2.0f, 0.5f};
        });
        Frame();
    }
    void TearDown() override {
        eng::Input::Reset();
        UiFixture::TearDown();
    }
    static glm::vec2 Axes() { return {eng::Input::GetAxis("Test X"), eng::Input::GetAxis("Test Y")}; }

    TouchAxisControl* pad = nullptr;
};

TEST_F(TouchAxisControlTest, FingerMovementOfAFrameIsReadInTheNextAndNothingOnceStill) {
    Down(At({0, 0}));
    EXPECT_TRUE(pad->IsHeld());
    Move(At({6, -4})); // below the drag threshold: followed all the same
    // (6, -4) times the sensitivity (2, 0.5).
    EXPECT_EQ(Axes(), glm::vec2(12, -2));
    Move(At({6, -4}));
    // The axes carry one frame's movement, not the offset from where the finger landed, so a
    // finger at rest reads zero.
    EXPECT_EQ(Axes(), glm::vec2(0, 0));
    Move(At({56, 96}));
    // Measured from the last position (6, -4): 50 * 2 and 100 * 0.5.
    EXPECT_EQ(Axes(), glm::vec2(100, 50));
    Up(At({56, 96}));
    EXPECT_FALSE(pad->IsHeld());
    Frame();
    EXPECT_EQ(Axes(), glm::vec2(0, 0));
}

TEST_F(TouchAxisControlTest, MovementIsInCanvasUnitsOnAnyScreen) {
    eng::Screen::SetSize(540, 960); // half the reference: one pixel is two canvas units
    Frame();
    Down({270, 480});
    Move({280, 480});
    // 10 pixels are 20 canvas units here, and the sensitivity of 2 makes that 40.
    EXPECT_EQ(Axes(), glm::vec2(40, 0));
    Up({280, 480});
}

TEST_F(TouchAxisControlTest, TwoFingersReadZeroAndTheFirstFingerKeepsThePad) {
    Down(At({0, 0}), 0);
    Down(At({200, 0}), 1);
    Move(At({30, 0}), 0);
    EXPECT_EQ(Axes(), glm::vec2(0, 0)) << "a pinch or twist is not a drag";
    Up(At({200, 0}), 1);
    Move(At({40, 0}), 0);
    // 10 units * 2. The 30 moved while the second finger was down are dropped, not saved up for
    // later.
    EXPECT_EQ(Axes(), glm::vec2(20, 0));
    Up(At({40, 0}), 0);
}

TEST_F(TouchAxisControlTest, DisablingThePadMidDragZeroesTheAxes) {
    Down(At({0, 0}));
    eng::Input::InjectTouchMove(0, At({50, 0}));
    Frame();
    ASSERT_NE(Axes().x, 0.0f);
    pad->GetGameObject().SetActive(false);
    // No frame runs after the deactivation, so the pad has to clear its axes at once; otherwise
    // the 100 from the last movement would stay.
    EXPECT_EQ(Axes(), glm::vec2(0, 0));
    EXPECT_FALSE(pad->IsHeld());
}

} // namespace
