/*
 * Exercises the Utils functions that need a live interface: the test for an element under the
 * mouse and the scrolling of a list to one of its rows. The base fixture fixes the screen size and
 * builds a canvas, and the second fixture adds an event system and a scroll view with twenty rows.
 * Input and tweens move on only when the world runs a frame, so the tests inject or start
 * something, step frames and then look at the result.
 */
#include "foundation/Utils.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"

namespace {

using eng::UiBuilder;

class UtilsInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With this size the middle of the screen is (540, 960), the point that the positions in
        // the tests are worked out from. The size is global, so TearDown has to restore it for
        // other tests.
        eng::Screen::SetSize(1080, 1920);
        canvas = &UiBuilder::CreateCanvas("Canvas");
    }
    void TearDown() override {
        eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
    }
    // The frame after the injected move lets the input and the event system take up the new
    // position before a test asks about it.
    void PointAt(glm::vec2 p) {
        eng::Input::InjectMouseMove(p);
        world.Frame(1.0 / 60.0);
    }
    eng::Image& Panel(const char* name, glm::vec2 at) {
        return UiBuilder::CreateImage(name, canvas->GetTransform(), at, {300, 300}, {1, 1, 1, 1});
    }

    eng::World world;
    eng::Canvas* canvas = nullptr;
};

TEST_F(UtilsInterfaceTest, HasElementAtMousePosIgnoresTheIgnoreRaycastLayer) {
    PointAt({540, 960});
    EXPECT_FALSE(Utils::HasElementAtMousePos()); // no event system yet
    UiBuilder::CreateEventSystem();
    eng::Image& pad = Panel("TouchPad", {0, 0});
    PointAt({540, 960});
    EXPECT_TRUE(Utils::HasElementAtMousePos());

    pad.GetGameObject().SetLayer(eng::Layers::NameToLayer("Ignore Raycast"));
    // No frame runs after the layer change, so the answer must follow the element's current layer.
    EXPECT_FALSE(Utils::HasElementAtMousePos());

    // A real element under the ignored one still counts.
    eng::Image& button = Panel("Button", {100, 0});
    // Later siblings are drawn on top, so moving the button to the front of the order puts it
    // beneath the pad. The pad covers x from 390 to 690 and the button 490 to 790: x = 600 hits
    // both, and x = 140 further down hits neither.
    button.GetTransform().SetAsFirstSibling();
    PointAt({600, 960});
    EXPECT_TRUE(Utils::HasElementAtMousePos());
    PointAt({540 - 400, 960});
    EXPECT_FALSE(Utils::HasElementAtMousePos());
}

class SnapToTest : public UtilsInterfaceTest {
protected:
    void SetUp() override {
        // The base setup comes first because the scroll view is built on the canvas it creates.
        UtilsInterfaceTest::SetUp();
        UiBuilder::CreateEventSystem();
        scroll = &UiBuilder::CreateScrollView("Board", canvas->GetTransform(), {0, 0}, {600, 800});
        for (int i = 0; i < 20; ++i)
            UiBuilder::CreateRect("Row", scroll->content->GetTransform(), {0, 0}, {600, 100});
        world.Frame(1.0 / 60.0);
        row =
            scroll->content->GetTransform().GetChild(12)->GetGameObject().GetComponent<eng::RectTransform>();
    }
    eng::ScrollRect* scroll = nullptr;
    eng::RectTransform* row = nullptr;
};

TEST_F(SnapToTest, WithoutDurationMovesAtOnceAndCallsBack) {
    // Row 12's centre sits 1250 below the content's top; the content's pivot is that top.
    int calls = 0;
    // With a duration of 0 the delay of 5 s is ignored too: the callback has run once before the
    // call returns.
    Utils::SnapTo(*scroll, *row, 0, 5, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 1250, 1e-3);
    EXPECT_NEAR(scroll->content->anchoredPosition.x, 0, 1e-3);
    // The view is 800 high around y = 960, so its top is at 960 + 400, and the content has moved
    // up from there by the 1250 of row 12: twelve rows of 100 plus half a row.
    EXPECT_NEAR(scroll->content->GetTransform().GetPosition().y, 960 + 400 + 1250, 1e-3);
}

TEST_F(SnapToTest, WithDurationTweensAfterTheDelayThenCallsBack) {
    scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
    int calls = 0;
    Utils::SnapTo(*scroll, *row, 0.5f, 0.25f, [&] { ++calls; });
    // Twelve frames are 0.2 s, short of the 0.25 s delay. Twelve more reach 0.4 s, inside the 0.5
    // s tween, and the last thirty reach 0.9 s, past its end at 0.75 s.
    for (int i = 0; i < 12; ++i) world.Frame(1.0 / 60.0); // within the delay
    EXPECT_EQ(scroll->content->anchoredPosition.y, 0);
    for (int i = 0; i < 12; ++i) world.Frame(1.0 / 60.0);
    EXPECT_GT(scroll->content->anchoredPosition.y, 0);
    EXPECT_LT(scroll->content->anchoredPosition.y, 1250);
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 1250, 1e-3);
}

} // namespace
