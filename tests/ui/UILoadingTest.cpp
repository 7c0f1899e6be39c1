// The loading view built from its template: its bar on real time and its slider.
#include "ui/UILoading.h"

#include <gtest/gtest.h>

#include "InterfaceRig.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace {

using uitest::InterfaceRig;

TEST_F(InterfaceRig, TheLoadingBarFillsOnRealTimeAndItsSliderFollows) {
    UILoading& view = *gui->loadingUi;
    ASSERT_TRUE(view.progressBar.slider && view.loadingLb);
    view.Write("Loading the battlefield");
    EXPECT_EQ(view.loadingLb->text, "Loading the battlefield");

    eng::Time::SetTimeScale(0); // a restart after the battle froze the game
    gui->StartLoading();
    view.Progress(1, 2);
    Run(0.25);
    EXPECT_NEAR(view.progressBar.value, 0.5f, 0.05f);
    EXPECT_EQ(view.progressBar.slider->GetValue(), view.progressBar.value);
    Run(0.3);
    EXPECT_EQ(view.progressBar.value, 1.0f);

    view.progressBar.value = 0.25f; // written directly, as a loader may
    Frame();
    EXPECT_EQ(view.progressBar.slider->GetValue(), 0.25f);
}

} // namespace
