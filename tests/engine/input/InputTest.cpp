/*
 * Feeds made-up touch, mouse and wheel events into the static Input and checks what each frame
 * reports. Injected events wait until BeginFrame turns them into the state that the getters
 * return, so the tests inject, begin a frame and then assert. A finger or button shows one change
 * of state per frame; a second one is held for the next frame, so that quick taps and clicks are
 * not lost. Virtual axes are different: they are readable as soon as they are set. Because the
 * state is shared by the whole process, the fixture resets it around each test.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using eng::Input;
using eng::Touch;
using eng::TouchPhase;

class InputTest : public ::testing::Test {
protected:
    // The simulation flag is set explicitly, so a test starts without mouse touches whatever an
    // earlier one left in it.
    void SetUp() override {
        Input::Reset();
        Input::simulateTouchWithMouse = false;
    }
    void TearDown() override { Input::Reset(); }

    // The only touch of the frame; fails the test when there is not exactly one.
    static Touch Only() {
        // An EXPECT is needed because gtest's ASSERT macros return void and cannot be used in a
        // function with a result. The fallback below avoids reading touch 0 when there is none.
        EXPECT_EQ(Input::TouchCount(), 1);
        return Input::TouchCount() == 1 ? Input::GetTouch(0) : Touch{};
    }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    Input::InjectTouchDown(3, {10, 20});
    Input::BeginFrame();
    Touch t = Only();
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(10, 20));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    // No event arrived, yet the finger is still down: a touch lives on until it is lifted or
    // canceled.
    Input::BeginFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    // Both moves fold into one frame: (2, 1) + (3, 4) gives the delta (5, 5), and the position is
    // the last one.
    Input::InjectTouchMove(3, {12, 21});
    Input::InjectTouchMove(3, {15, 25});
    Input::BeginFrame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(15, 25));
    EXPECT_EQ(t.deltaPosition, glm::vec2(5, 5)); // all movement since the previous frame

    Input::InjectTouchMove(3, {15, 25});
    Input::BeginFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary); // a move event that goes nowhere

    // The lift carries a position of its own, so the Ended frame still reports the last movement,
    // from x = 15 to x = 16.
    Input::InjectTouchUp(3, {16, 25});
    Input::BeginFrame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.deltaPosition, glm::vec2(1, 0));

    // Ended is shown for exactly one frame, then the touch leaves the list.
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The whole tap arrives before any frame. The first frame takes in the landing and the move, so
// Began is already at x = 6 with no delta; the lift at x = 7 waits for the second frame, since a
// reader must see Began before Ended.
TEST_F(InputTest, TapBetweenTwoFramesShowsBeganThenEnded) {
    Input::InjectTouchDown(0, {5, 5});
    Input::InjectTouchMove(0, {6, 5});
    Input::InjectTouchUp(0, {7, 5});
    Input::BeginFrame();
    Touch t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(6, 5));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    Input::BeginFrame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, glm::vec2(7, 5));

    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, LiftAndLandAgainBetweenFramesKeepsBothPhases) {
    Input::InjectTouchDown(1, {0, 0});
    Input::BeginFrame();
    Input::InjectTouchUp(1, {0, 0});
    // The same finger id lands again before the lift was reported. The new touch is queued behind
    // the old one's Ended and keeps its own landing position.
    Input::InjectTouchDown(1, {50, 50});
    Input::BeginFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Input::BeginFrame();
    const Touch t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(50, 50));
}

// Order follows landing, not the id: finger 7 comes before finger 2.
TEST_F(InputTest, FingersAreListedInLandingOrderAndTrackedSeparately) {
    Input::InjectTouchDown(7, {1, 1});
    Input::InjectTouchDown(2, {9, 9});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);

    Input::InjectTouchMove(2, {10, 8});
    Input::InjectTouchUp(7, {1, 1});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The lifted finger keeps slot 0 for its Ended frame, so finger 2 is still at index 1 here.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(1, -1));

    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // Finger 2 has now moved up to index 0. An index is therefore good for one frame only; follow
    // a touch by its fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, CanceledTouchIsReportedOnceAndEventsOfUnknownFingersAreIgnored) {
    // A move or lift without a landing before it must not create a touch.
    Input::InjectTouchMove(4, {1, 1});
    Input::InjectTouchUp(5, {1, 1});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    Input::InjectTouchDown(4, {3, 3});
    // A cancel in the same frame as the landing is deferred like a lift: Began, then Canceled,
    // then nothing.
    Input::InjectTouchCancel(4);
    Input::BeginFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Canceled);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The down and up flags mark the frame of the change, while GetMouseButton stays true for as long
// as the button is held.
TEST_F(InputTest, MouseButtonFlagsLastOneFrame) {
    Input::InjectMouseMove({100, 40});
    Input::InjectMouseButton(Input::kPrimaryButton, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 40));

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::InjectMouseButton(Input::kPrimaryButton, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// The press, the release and a later move all precede the frame. The position is held back
// together with the release, so code reacting to the press sees (10, 10), where it happened, and
// (80, 80) only arrives with the release.
TEST_F(InputTest, ClickBetweenTwoFramesIsHeldForOneFrameAtThePressPosition) {
    Input::InjectMouseMove({10, 10});
    Input::InjectMouseButton(Input::kSecondaryButton, true);
    Input::InjectMouseButton(Input::kSecondaryButton, false);
    Input::InjectMouseMove({80, 80});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 10));

    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(80, 80));
}

TEST_F(InputTest, MouseStandsInForOneTouchOnlyWhenSimulatingAndNoFingerIsDown) {
    Input::InjectMouseMove({30, 30});
    Input::InjectMouseButton(Input::kPrimaryButton, true);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    Input::simulateTouchWithMouse = true;
    Input::InjectMouseMove({34, 33});
    Input::BeginFrame();
    Touch t = Only();
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, glm::vec2(4, 3));

    Input::InjectTouchDown(9, {1, 1});
    Input::BeginFrame();
    EXPECT_EQ(Only().fingerId, 9); // a real finger hides the stand-in
    Input::InjectTouchUp(9, {1, 1});
    // Two frames are needed: the first still reports finger 9 as Ended, and only the second has no
    // real touch left, so the held mouse shows again.
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    Input::InjectMouseButton(Input::kPrimaryButton, false);
    Input::BeginFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // No mouse move comes with this press, so the new touch begins at the last known position.
    Input::InjectMouseButton(Input::kPrimaryButton, true);
    Input::BeginFrame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(34, 33));
}

TEST_F(InputTest, WheelNotchesAddUpWithinAFrameAndLastOneFrame) {
    Input::InjectMouseScroll({0, 1});
    Input::InjectMouseScroll({0.5f, 2});
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 0)) << "not before the frame starts";
    Input::BeginFrame();
    // The notches are summed per axis: 0 + 0.5 and 1 + 2.
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0.5f, 3));
    Input::BeginFrame();
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 0));
    Input::InjectMouseScroll({0, -1});
    // Without the reset the pending notch would show up as (0, -1) in the next frame.
    Input::Reset();
    Input::BeginFrame();
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 0)) << "a reset drops pending turns";
}

TEST_F(InputTest, VirtualAxesReadZeroUntilSetAndKeepTheirValueAcrossFrames) {
    EXPECT_EQ(Input::GetAxis("Horizontal Drag"), 0.0f);
    Input::SetVirtualAxis("Horizontal Drag", 0.75f);
    Input::SetVirtualAxis("Vertical Drag", -1.0f);
    // Unlike wheel turns and button flags, an axis is not cleared by a new frame, so whoever sets
    // it must also set it back to zero.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxis("Horizontal Drag"), 0.75f);
    EXPECT_EQ(Input::GetAxis("Vertical Drag"), -1.0f);
    Input::SetVirtualAxis("Horizontal Drag", 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal Drag"), 0.0f);
    EXPECT_EQ(Input::GetAxis("horizontal drag"), 0.0f);
}

} // namespace
