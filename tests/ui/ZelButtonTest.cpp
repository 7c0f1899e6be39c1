// Interface buttons under injected touches through the real ray caster: clicks, press and
// release inside and outside, a popup in front, and the show and hide animations.
#include "ui/ZelButton.h"

#include <gtest/gtest.h>

#include "InterfaceRig.h"
#include "ui/ButtonAnim.h"

namespace {

using uitest::InterfaceRig;

// GoogleTest builds a new fixture object for each test, so the click count starts at zero and the
// button is a newly created one in each of them.
class ZelButtonTest : public InterfaceRig {
protected:
    ZelButtonTest() {
        screen = DemoPanel::Show(UiPanelType::MainScreen);
        // The tests aim with these numbers: {0, 300} is the button's own position, {20, 310} is
        // still within its 500 by 160 size, and {0, -400} is 700 units below.
        button = &PanelTemplates::CreateButton("Start", screen->GetTransform(), "START", {0, 300}, {500, 160},
                                               PanelTemplates::Palette::primary);
        anim = button->buttonAnim.Get();
        button->onClick.AddListener([this] { ++clicks; });
        Frame();
    }
    // Drops z, so the scale checks cover x and y only.
    glm::vec2 Scale() const { return glm::vec2(button->GetTransform().GetLocalScale()); }

    UIPanel* screen = nullptr;
    ZelButton* button = nullptr;
    ButtonAnim* anim = nullptr;
    int clicks = 0;
};

TEST_F(ZelButtonTest, APressSquashesTheButtonAndTheReleaseClicksAndSounds) {
    ASSERT_TRUE(anim);
    EXPECT_EQ(button->transition, eng::Selectable::Transition::None) << "the animation shows the press";
    Down(At({0, 300}));
    Run(0.15);
    EXPECT_NEAR(Scale().x, 0.95f, 1e-4);
    EXPECT_NEAR(Scale().y, 0.95f, 1e-4);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Played(TypeSound::Button)) << "the click sounds on release";

    // Lifts at a slightly different point from the press, since a click needs the same button
    // under both, not the same position.
    Up(At({20, 310}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Played(TypeSound::Button));
    Run(0.2);
    EXPECT_EQ(Scale(), glm::vec2(1.0f));
}

TEST_F(ZelButtonTest, AReleaseOutsideRestoresAndSoundsWithoutAClick) {
    Down(At({0, 300}));
    Move(At({0, -400}));
    Up(At({0, -400}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Played(TypeSound::Button)) << "every release of an interactable button sounds";
    Run(0.2);
    EXPECT_EQ(Scale(), glm::vec2(1.0f));

    // Sliding back over it before lifting still clicks.
    Down(At({0, 300}));
    Move(At({0, -400}));
    // The count was still 0 after the first gesture, so the 1 expected below can only come from
    // this one.
    Move(At({0, 300}));
    Up(At({0, 300}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ZelButtonTest, ANonInteractableButtonNeitherSquashesNorSounds) {
    button->interactable = false;
    Down(At({0, 300}));
    Run(0.15);
    EXPECT_EQ(Scale(), glm::vec2(1.0f));
    Up(At({0, 300}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Played(TypeSound::Button));
}

TEST_F(ZelButtonTest, APopupInFrontTakesTheTouchUntilItHasClosed) {
    UIPanel* popup = DemoPanel::Show(UiPanelType::DemoPopup);
    ASSERT_TRUE(popup);
    Run(0.5); // its in-animation
    Tap(At({0, 300}));
    EXPECT_EQ(clicks, 0) << "the popup's shade is in front of the button";

    // Closing has two stages: the popup stops being the top one at once, but its object stays
    // active and keeps taking touches until the out-animation ends.
    Tap(CentreOf(Child(*popup, "Window/Close")));
    EXPECT_EQ(gui->GetTopPopup(), nullptr) << "its close button closed it";
    EXPECT_TRUE(popup->GetGameObject().IsActiveSelf()) << "hidden when its out-animation ends";
    Tap(At({0, 300}));
    EXPECT_EQ(clicks, 0) << "still in front while it animates out";
    Run(0.4);
    EXPECT_FALSE(popup->GetGameObject().IsActiveSelf());
    Tap(At({0, 300}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ZelButtonTest, HideAndShowPlayTheirAnimations) {
    button->Hide(false);
    // Stops partway through the hide: after 0.1 the button has shrunk but is still active, and by
    // 0.3 in total it is inactive.
    Run(0.1);
    EXPECT_TRUE(button->GetGameObject().IsActiveSelf()) << "deactivated when the hide animation ends";
    EXPECT_LT(Scale().x, 1.0f);
    Run(0.2);
    EXPECT_FALSE(button->GetGameObject().IsActiveSelf());

    button->Show(false);
    EXPECT_TRUE(button->GetGameObject().IsActiveSelf());
    // Checked before any further frame runs, because the show animation starts from this scale and
    // then grows to 1.
    EXPECT_EQ(Scale(), glm::vec2(anim->initScale));
    Run(0.5);
    EXPECT_EQ(Scale(), glm::vec2(1.0f));

    anim->hideAnimType = ButtonAnim::HideAnimType::None;
    button->Hide(false);
    EXPECT_FALSE(button->GetGameObject().IsActiveSelf()) << "no hide animation: at once";
    // Reactivates the button first; otherwise the last check would pass even if the second hide
    // did nothing.
    button->Show(true);
    button->Hide(true);
    EXPECT_FALSE(button->GetGameObject().IsActiveSelf());
}

TEST_F(ZelButtonTest, ButtonAnimationsOnUnscaledTimeRunWhileTheGameIsFrozen) {
    eng::Time::SetTimeScale(0);
    Down(At({0, 300}));
    Run(0.15);
    EXPECT_NEAR(Scale().x, 0.95f, 1e-4);
    Up(At({0, 300}));
    EXPECT_EQ(clicks, 1);
    // Lets the release animation finish, so the second half starts from a scale of exactly 1.
    Run(0.2);

    anim->unscaleTime = false;
    Down(At({0, 300}));
    // Twice the 0.15 that completed the squash above, so an unchanged scale means the animation
    // did not advance.
    Run(0.3);
    EXPECT_EQ(Scale(), glm::vec2(1.0f)) << "on game time it waits for the game";
    Up(At({0, 300}));
}

} // namespace
