#pragma once
// A headless interface scene for tests: a World, a 1080 x 1920 screen (so one canvas unit is
// one pixel), an event system, a root canvas, and pointer helpers that go through
// eng::Input and World::Frame like real touches.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        eng::Screen::SetSize(1080, 1920);
        eng::Input::simulateTouchWithMouse = false;
        events = &eng::UiBuilder::CreateEventSystem();
        canvas = &eng::UiBuilder::CreateCanvas("Canvas");
        root = &canvas->GetTransform();
    }
    void TearDown() override {
        eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    // Screen point of a canvas point given from the canvas centre (1080 x 1920, scale 1).
    static glm::vec2 At(glm::vec2 fromCentre) { return glm::vec2(540, 960) + fromCentre; }

    void Down(glm::vec2 p, int finger = 0) {
        eng::Input::InjectTouchDown(finger, p);
        Frame();
    }
    void Move(glm::vec2 p, int finger = 0) {
        eng::Input::InjectTouchMove(finger, p);
        Frame();
    }
    void Up(glm::vec2 p, int finger = 0) {
        eng::Input::InjectTouchUp(finger, p);
        Frame();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }
    // Presses at `from`, moves to `to` in `steps` frames, and lifts there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
        Up(to);
    }

    eng::World world;
    eng::EventSystem* events = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::Transform* root = nullptr;
};

} // namespace ui_test
