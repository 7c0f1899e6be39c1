// Panel animations as the panel manager drives them: slides from and to the edges, fades,
// per-axis scales, reopening mid-way, and unscaled time.
#include "ui/PanelAnim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InterfaceRig.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

using uitest::InterfaceRig;

// These tests open panels through the panel manager, step the frames and read back canvas
// position, window scale, alpha and active state. OpenWith builds a PopupSetting panel with an
// animator set up by the test, while the slide and reopen tests use the demo popups with the
// animations of their own templates. Many checks come straight after Show or Close, before any
// frame, because the start state must already be in place by then.
class PanelAnimTest : public InterfaceRig {
protected:
    // Opens PopupSetting as a demo popup whose animator `configure` sets up; with `window`
    // the popup's window moves, else the panel's canvas.
    DemoPanel* OpenWith(std::function<void(PanelAnim&)> configure, bool window) {
        // Every call gets its own name (AnimTest.1, AnimTest.2), so a test that calls this in a
        // loop does not register the same name twice.
        const std::string name = "AnimTest." + std::to_string(++_templates);
        // configure and window are captured by value because the builder runs later, when the
        // panel is instantiated.
        eng::TemplateRegistry::Register(
            name,
            [configure, window](eng::GameObject& root) {
                DemoPanel& panel = PanelTemplates::BuildDemoPanel(root, UiPanelType::PopupSetting);
                PanelAnim& anim = root.AddComponent<PanelAnim>([&](PanelAnim& a) {
                    a.rootGraphic = root.GetComponent<eng::CanvasGroup>();
                    if (window)
                        a.popup = root.GetTransform()
                                      .Find("Window")
                                      ->GetGameObject()
                                      .GetComponent<eng::RectTransform>();
                    // Runs after the defaults above so that a test can override them, as the last
                    // test does by clearing rootGraphic.
                    configure(a);
                });
                panel.panelAnimator = &anim;
            },
            UiPanelType::PopupSetting);
        // The rig already lists a plain template for PopupSetting. The tests rely on the animated
        // one appended here being the one that opens.
        config->uiConfig.panelInstances.push_back(name);
        return DemoPanel::Show(UiPanelType::PopupSetting);
    }
    static eng::RectTransform& CanvasRect(UIPanel& panel) { return *panel.root->GetRectTransform(); }
    static float Alpha(UIPanel& panel) {
        return panel.GetGameObject().GetComponent<eng::CanvasGroup>()->alpha;
    }
    static eng::Rect Bounds(eng::Transform& element) {
        // Bounds are often read right after Show, before a frame has laid the canvas out, so the
        // layout is updated by hand first.
        eng::CanvasUpdateSystem::UpdateLayout();
        return element.GetGameObject().GetComponent<eng::RectTransform>()->GetScreenBounds();
    }

private:
    int _templates = 0;
};

TEST_F(PanelAnimTest, FromBotStartsOneScreenHeightBelowAndRisesToRest) {
    struct Case {
        int width, height;
        float canvasHeight; // the screen in canvas units
    };
    // Both screens are 1920 canvas units high. At 720 x 1280 one unit is 2/3 of a pixel, so the
    // panel starts 1920 units down, which is 1280 pixels.
    for (const Case c : {Case{1080, 1920, 1920}, Case{720, 1280, 1920}}) {
        eng::Screen::SetSize(c.width, c.height);
        Frame();
        DemoPanel* panel = OpenWith(
            [](PanelAnim& a) {
                a.animIn = PanelAnim::AnimInType::FromBot;
                a.animInTime = 0.4f;
                a.delayAnimIn = 0.1f;
            },
            false);
        ASSERT_TRUE(panel);
        EXPECT_EQ(CanvasRect(*panel).anchoredPosition.x, 0.0f);
        EXPECT_NEAR(CanvasRect(*panel).anchoredPosition.y, -c.canvasHeight, 0.01f) << c.width;
        EXPECT_EQ(Alpha(*panel), 0.0f);
        Frame(); // within the delay
        // Screen y grows upwards from the bottom edge, so a full-height panel whose lower edge is
        // at -height has its top edge at 0.
        EXPECT_NEAR(Bounds(panel->root->GetTransform()).y, -static_cast<float>(c.height), 0.5f)
            << "its top edge sits at the screen's bottom edge";

        // 26 frames, about 0.43 s, have passed since opening. The fade ended at 0.1 + 0.75 * 0.4 =
        // 0.4 s, and the rise ends at 0.1 + 0.4 = 0.5 s.
        Run(0.42); // the delay and the fade (0.75 of the time) are over, the rise is not
        EXPECT_EQ(Alpha(*panel), 1.0f);
        EXPECT_LT(CanvasRect(*panel).anchoredPosition.y, -1.0f);
        Run(0.12);
        EXPECT_EQ(CanvasRect(*panel).anchoredPosition, glm::vec2(0.0f));
        panel->Close();
        Run(0.1);
    }
}

TEST_F(PanelAnimTest, ToRightEndsAQuarterScreenAcrossThenHides) {
    DemoPanel* panel = OpenWith(
        [](PanelAnim& a) {
            a.animOut = PanelAnim::AnimOutType::ToRight;
            a.animOutTime = 0.3f;
        },
        false);
    ASSERT_TRUE(panel);
    Frame();
    panel->Close();
    // 0.25 s lies between the end of the fade, 0.75 * 0.3 = 0.225 s, and the end of the move at
    // 0.3 s.
    Run(0.25);
    EXPECT_TRUE(panel->GetGameObject().IsActiveSelf()) << "still moving";
    EXPECT_EQ(Alpha(*panel), 0.0f) << "the fade takes 0.75 of the time";
    Run(0.1);
    EXPECT_FALSE(panel->GetGameObject().IsActiveSelf());
    // The hidden panel keeps its end position, 270 units to the right, so the next Show has to put
    // it back itself.
    EXPECT_EQ(CanvasRect(*panel).anchoredPosition, glm::vec2(0.25f * 1080, 0));

    // Reopened with an in-animation that does not move it, it is back at rest.
    panel->panelAnimator->animIn = PanelAnim::AnimInType::FadeAlpha;
    DemoPanel::Show(UiPanelType::PopupSetting);
    EXPECT_EQ(CanvasRect(*panel).anchoredPosition, glm::vec2(0.0f));
}

TEST_F(PanelAnimTest, PerAxisFromScaleCompletesOnce) {
    int completions = 0;
    DemoPanel* panel = OpenWith(
        [&](PanelAnim& a) {
            a.animIn = PanelAnim::AnimInType::FromScale;
            a.initScale = 0;
            a.separateAxisAnimIn = true;
            a.animInXAxisEasingType = eng::EasingType::OutBack;
            // Custom makes the axis follow animInYAxisCurve, here a straight line from 0 to 1, so
            // its scale equals the share of the time that has passed.
            a.animInYAxisEasingType = eng::EasingType::Custom;
            a.animInYAxisCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
            a.animInTime = 0.3f;
            a.animInCompletedEvent.AddListener([&] { ++completions; });
        },
        true);
    ASSERT_TRUE(panel);
    eng::Transform& window = Child(*panel, "Window");
    // initScale applies to x and y only; z stays 1.
    EXPECT_EQ(window.GetLocalScale(), glm::vec3(0, 0, 1));
    Run(0.15);
    // Half of 0.3 s gives 0.5. One frame is 1/18 of the animation, about 0.056, so the tolerance
    // allows being one frame off.
    EXPECT_NEAR(window.GetLocalScale().y, 0.5f, 0.06f) << "the y axis follows its own (linear) curve";
    // OutBack rises fast and overshoots 1 before it settles, so x is well ahead of the linear y at
    // half time.
    EXPECT_GT(window.GetLocalScale().x, window.GetLocalScale().y);
    Run(0.3);
    EXPECT_EQ(window.GetLocalScale(), glm::vec3(1.0f));
    // Two axes are animated, yet completion is reported once for the whole animation.
    EXPECT_EQ(completions, 1);
}

TEST_F(PanelAnimTest, AWindowSlidesInFromJustPastTheEdge) {
    struct Case {
        UiPanelType id;
        bool horizontal;
    };
    for (const Case c : {Case{UiPanelType::DemoBottomPopup, false}, Case{UiPanelType::DemoSidePopup, true}}) {
        DemoPanel* panel = DemoPanel::Show(c.id);
        ASSERT_TRUE(panel);
        eng::Transform& window = Child(*panel, "Window");
        // Taken before any frame, so this is the start position of the slide. The rest positions
        // checked below are 40 pixels from the right edge for the side popup and 60 above the
        // bottom for the other.
        const eng::Rect start = Bounds(window);
        if (c.horizontal)
            EXPECT_NEAR(start.x, 1080, 0.5f) << "its left edge at the screen's right edge";
        else
            EXPECT_NEAR(start.y + start.height, 0, 0.5f) << "its top edge at the screen's bottom edge";
        Run(0.5);
        const eng::Rect rest = Bounds(window);
        if (c.horizontal)
            EXPECT_NEAR(rest.x + rest.width, 1080 - 40, 0.5f);
        else
            EXPECT_NEAR(rest.y, 60, 0.5f);
        panel->Close();
        Run(0.5);
        EXPECT_FALSE(panel->GetGameObject().IsActiveSelf());
    }
}

TEST_F(PanelAnimTest, AReopenedPopupRestartsFromItsRestPosition) {
    DemoPanel* panel = DemoPanel::Show(UiPanelType::DemoBottomPopup);
    ASSERT_TRUE(panel);
    eng::RectTransform& window = *Child(*panel, "Window").GetGameObject().GetComponent<eng::RectTransform>();
    Run(0.5);
    const glm::vec2 rest = window.anchoredPosition;
    panel->Close();
    // Short enough to catch the out-animation midway; the slide test above shows that this popup
    // is hidden within 0.5 s of closing.
    Run(0.15);
    EXPECT_LT(window.anchoredPosition.y, rest.y) << "on its way out";

    // The manager hands back the same panel object, so the in-animation starts on a window that is
    // still displaced by the interrupted exit.
    EXPECT_EQ(DemoPanel::Show(UiPanelType::DemoBottomPopup), panel);
    const eng::Rect start = Bounds(window.GetTransform());
    EXPECT_NEAR(start.y + start.height, 0, 0.5f) << "the whole in-animation again, from the rest position";
    Run(0.5);
    EXPECT_EQ(window.anchoredPosition, rest);
    // Waits past the moment when the interrupted out-animation would have ended, since its ending
    // would hide the reopened panel.
    Run(0.5);
    EXPECT_TRUE(panel->GetGameObject().IsActiveSelf()) << "the cut-off out-animation does not hide it";
}

TEST_F(PanelAnimTest, UnscaledAnimationsRunWhileTheTimeScaleIsZero) {
    // The rig's destructor sets the scale back to 1, so the freeze does not reach the next test.
    eng::Time::SetTimeScale(0);
    DemoPanel* panel = OpenWith(
        [](PanelAnim& a) {
            a.animIn = PanelAnim::AnimInType::FromScale;
            a.initScale = 0.5f;
            a.animOut = PanelAnim::AnimOutType::ToScale;
            a.unscaleTime = true;
        },
        true);
    ASSERT_TRUE(panel);
    eng::Transform& window = Child(*panel, "Window");
    // The unscaled pass comes first because it ends with the panel hidden. In the scaled pass time
    // stands still: the window stays at its initial 0.5, and closing never finishes, so the panel
    // stays active.
    for (const bool unscaled : {true, false}) {
        // Set before Show so that the opening and the later closing both use this pass's clock.
        panel->panelAnimator->unscaleTime = unscaled;
        DemoPanel::Show(UiPanelType::PopupSetting);
        Run(0.5);
        EXPECT_EQ(window.GetLocalScale().x, unscaled ? 1.0f : 0.5f) << unscaled;
        panel->Close();
        Run(0.5);
        EXPECT_EQ(panel->GetGameObject().IsActiveSelf(), !unscaled) << unscaled;
    }
}

TEST_F(PanelAnimTest, AFadeWithNothingToFadeHidesThePanelAtOnce) {
    DemoPanel* panel = OpenWith(
        [](PanelAnim& a) {
            a.rootGraphic = nullptr;
            a.animIn = PanelAnim::AnimInType::FadeAlpha;
            a.animOut = PanelAnim::AnimOutType::FadeAlpha;
        },
        false);
    ASSERT_TRUE(panel);
    panel->Close();
    // No frame runs after Close: without a graphic there is no fade to wait for, so the panel must
    // be inactive already.
    EXPECT_FALSE(panel->GetGameObject().IsActiveSelf());
}

} // namespace
