#include "engine/ui/Slider.h"

#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/GameObject.h"

namespace {

using eng::UiBuilder;
using ui_test::UiFixture;

// A 600 x 40 slider at the canvas centre; its handle area is inset by 20 on each side.
class SliderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        slider = &UiBuilder::CreateSlider("Volume", *root, {0, 0}, {600, 40}, {0.2f, 0.2f, 0.3f, 1},
                                          {0.2f, 0.8f, 0.3f, 1}, {1, 1, 1, 1});
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        Frame();
    }
    // Screen x of a fraction along the handle area (560 wide, from -280 to 280).
    static float X(float fraction) { return 540 - 280 + 560 * fraction; }

    eng::Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressJumpsToThePointerAndDraggingFollowsIt) {
    Down({X(0.25f), 960});
    EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-4);
    Move({X(0.4f), 960}); // no threshold for sliders
    EXPECT_NEAR(slider->GetValue(), 0.4f, 1e-4);
    Move({X(1.5f), 1100}); // beyond the end, and off the bar
    EXPECT_EQ(slider->GetValue(), 1.0f);
    Up({X(1.5f), 1100});
    EXPECT_EQ(changes.size(), 3u);
    // The fill covers the filled part.
    EXPECT_EQ(slider->fillRect->anchorMax.x, 1.0f);
    EXPECT_EQ(slider->handleRect->anchorMin.x, 1.0f);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItsOffset) {
    slider->SetValue(0.5f);
    Frame();
    changes.clear();
    Down({X(0.5f) + 10, 960}); // on the handle, right of its centre
    EXPECT_NEAR(slider->GetValue(), 0.5f, 1e-4);
    Move({X(0.6f) + 10, 960});
    EXPECT_NEAR(slider->GetValue(), 0.6f, 1e-4);
    Up({X(0.6f) + 10, 960});
}

TEST_F(SliderTest, ValuesAreClampedRoundedAndReportedOnlyWhenTheyChange) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    slider->SetValue(3.2f);
    slider->SetValue(42);
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(changes, (std::vector<float>{3, 10}));
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.5f, 1e-6);

    slider->direction = eng::Slider::Direction::RightToLeft;
    slider->SetValue(2);
    EXPECT_NEAR(slider->fillRect->anchorMin.x, 0.8f, 1e-6);
    EXPECT_EQ(slider->fillRect->anchorMax.x, 1.0f);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    Drag({X(0.1f), 960}, {X(0.9f), 960});
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

} // namespace
