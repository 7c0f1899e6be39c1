// The play screen on the real gameplay scene: the spectate bar, spectating one unit at a
// time, the end panel raised by its animator while the game is frozen, and the restart.
#include "screens/ScreenRig.h"

#include <cmath>
#include <optional>
#include <tuple>

#include "content/PanelTemplates.h"
#include "engine/ui/RichText.h"

#include "camera/NavigationUI.h"
#include "camera/UnitSpectateController.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/AnimatorParam.h"
#include "screens/SpecUnitButton.h"
#include "ui/ZelButton.h"

namespace screentest {
namespace {

// Starts real battles from the arrange-team screen and checks the play screen that follows: its
// unit buttons, its switch between navigation and spectating, and its end panel. StartWith must
// come first, since the helpers below reach straight into PlayScreen::Instance(). Where the end
// panel is tested, the time scale is 0, as after a battle, so what moves must run on real time.
class PlayScreenTest : public ScreenRig {
protected:
    // Places `blue` and `red` melee units in rows across their zones and starts the battle.
    void StartWith(int blue, int red) {
        for (int side = 0; side < 2; ++side) {
            const int count = side == 0 ? blue : red;
            const glm::vec3 centre = side == 0 ? Battlefield::kBlueZoneCenter : Battlefield::kRedZoneCenter;
            for (int i = 0; i < count; ++i) {
                // Units stand 3 apart, starting 6 left of the centre: the first at -6, the third
                // at 0, the fifth at +6. A row of five is therefore centred on its zone.
                glm::vec3 p = centre + glm::vec3(-6.0f + 3.0f * i, 0, 0);
                p.y = Battlefield::GroundHeight(p.x, p.z);
                ASSERT_TRUE(Controller().SpawnUnit(Type(0), p));
            }
        }
        // Called directly and not through a tap, as the way into the battle is not what these
        // tests are about.
        ArrangeTeamScreen::Instance()->StartBattle();
        Frame(30);
        ASSERT_NE(PlayScreen::Instance(), nullptr);
    }
    // Looked up anew on each call, so a test that shows the screen again reads the current
    // instance.
    PlayScreen& Screen() { return *PlayScreen::Instance(); }
    // at() throws for an index without a button, so a wrong count fails at once.
    SpecUnitButton& Button(int i) { return *Screen().SpecUnitButtons().at(i); }
    bool Navigating() { return Screen().navigationUI->GetGameObject().IsActiveSelf(); }
    bool Spectating() { return Screen().spectatingUI->IsActiveSelf(); }
    // Reads the unit's own orbit controller and not the button's state, so the tests can check
    // that the two agree.
    static bool Orbiting(SpecUnitButton& b) {
        return b.GetUnit()->SpectateController()->GetGameObject().IsActiveSelf();
    }
    // The child that the animator moves; its local y tells whether the end panel is raised or
    // lowered.
    eng::Transform& Window() { return *Screen().endPanelAnimator->GetTransform().Find("Window"); }
    // The spectate bar's chevron at its right edge: more fighters that way.
    bool MoreToTheRight() {
        const eng::Transform* more = Screen().GetTransform().Find("Spectate Bar/Viewport/More Right");
        EXPECT_NE(more, nullptr);
        return more && more->GetGameObject().IsActiveInHierarchy();
    }
};

TEST_F(PlayScreenTest, ThreeBlueUnitsGiveThreeButtonsAllOffInNavigation) {
    StartWith(3, 2);
    ASSERT_EQ(Screen().SpecUnitButtons().size(), 3u);
    // The container is counted as well as the list, so a leftover button object would show up.
    EXPECT_EQ(Screen().specButtonContainer->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Button(i).IsSpectating());
        EXPECT_EQ(Button(i).GetUnit(), Controller().BlueUnits()[i].Get()) << "in the controller's order";
    }
    EXPECT_TRUE(Navigating());
    EXPECT_FALSE(Spectating());
    EXPECT_FALSE(Screen().endPanelAnimator->GetBool(AnimatorParam::End));
    EXPECT_FALSE(MoreToTheRight()) << "three portraits fit";
}

TEST_F(PlayScreenTest, MoreFightersThanTheBarShowsPointToTheRestAndScrollingToTheEndHidesTheCue) {
    StartWith(5, 2);
    Frame(2);
    EXPECT_TRUE(MoreToTheRight()) << "the fifth portrait is cut at the edge";
    eng::ScrollRect& scroll = *Screen()
                                   .GetTransform()
                                   .Find("Spectate Bar/Viewport")
                                   ->GetGameObject()
                                   .GetComponent<eng::ScrollRect>();
    // A normalized x of 1 is the right-hand end, where nothing is left to point to. The y is
    // passed back unchanged.
    scroll.SetNormalizedPosition({1.0f, scroll.GetNormalizedPosition().y});
    Frame(2);
    EXPECT_FALSE(MoreToTheRight());
}

TEST_F(PlayScreenTest, OnlyOneUnitIsSpectatedAndSwitchingOffReturnsToNavigation) {
    StartWith(3, 2);
    Tap(Button(0));
    EXPECT_TRUE(Button(0).IsSpectating());
    EXPECT_TRUE(Orbiting(Button(0)));
    EXPECT_TRUE(Spectating());
    EXPECT_FALSE(Navigating());

    // Tapped without switching the first unit off, so the screen itself has to stop that orbit.
    // Otherwise two units would be spectated at once.
    Tap(Button(2));
    EXPECT_TRUE(Button(2).IsSpectating());
    EXPECT_FALSE(Button(0).IsSpectating());
    EXPECT_FALSE(Orbiting(Button(0)));
    EXPECT_TRUE(Orbiting(Button(2)));
    EXPECT_TRUE(Spectating());

    // The same button again: a tap on the spectated unit switches it off, and with no unit left
    // the screen goes back to navigation.
    Tap(Button(2));
    EXPECT_FALSE(Button(2).IsSpectating());
    EXPECT_FALSE(Orbiting(Button(2)));
    EXPECT_TRUE(Navigating());
    EXPECT_FALSE(Spectating());
}

TEST_F(PlayScreenTest, ShowingAgainWhileSpectatingStopsTheOrbitAndStartsInNavigation) {
    StartWith(2, 1);
    Tap(Button(1));
    // Kept from before Show, so the check below concerns the unit that was being followed,
    // whichever unit the button holds afterwards.
    Unit* followed = Button(1).GetUnit();
    PlayScreen::Show();
    EXPECT_FALSE(followed->SpectateController()->GetGameObject().IsActiveSelf());
    // Still 2: showing the screen again must not add a second set of buttons to the first.
    ASSERT_EQ(Screen().SpecUnitButtons().size(), 2u);
    EXPECT_FALSE(Button(1).IsSpectating());
    EXPECT_TRUE(Navigating());
    EXPECT_FALSE(Spectating());
}

TEST_F(PlayScreenTest, EndRaisesThePanelWithTheTitleWhileFrozenAndShowingAgainLowersIt) {
    StartWith(1, 1);
    const glm::vec3 lowered = Window().GetLocalPosition();
    // Frozen before End, so the panel can rise only if its animator ignores the time scale.
    eng::Time::SetTimeScale(0);
    Screen().End(BattleResult::Draw);
    EXPECT_EQ(Screen().endPanelTitle->text, "DRAW!");
    EXPECT_TRUE(Screen().endPanelAnimator->GetBool(AnimatorParam::End));
    Frame(60);
    EXPECT_NEAR(Window().GetLocalPosition().y, 0.0f, 1e-3f) << "raised on real time, from " << lowered.y;

    // The restart control is now where the pointer can reach it.
    ZelButton* restart = Window().Find("Restart")->GetGameObject().GetComponent<ZelButton>();
    // The panel starts out lowered, so being active is not enough: the button's centre must lie
    // within the root's screen area for a tap to reach it.
    EXPECT_TRUE(gui->root->GetRectTransform()->GetScreenBounds().Contains(CentreOf(*restart)));

    // A value outside the results keeps the title and still raises the flag.
    Screen().End(static_cast<BattleResult>(7));
    EXPECT_EQ(Screen().endPanelTitle->text, "DRAW!");

    PlayScreen::Show();
    EXPECT_FALSE(Screen().endPanelAnimator->GetBool(AnimatorParam::End));
    Frame(2);
    // Exact equality after two frames, with time still frozen: the panel has to be back at its
    // starting height at once, not on its way down.
    EXPECT_EQ(Window().GetLocalPosition().y, lowered.y);
}

// WCAG's relative luminance of an sRGB colour.
float Luminance(glm::vec3 c) {
    // Undoes the sRGB curve, since luminance adds up only in linear light. A channel of 0.5
    // becomes about 0.214, while 0 and 1 stay as they are.
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

TEST_F(PlayScreenTest, TitlesOfTheResultsReadInTheTeamsHueOnTheNavyPanel) {
    EXPECT_EQ(PlayScreen::ResultTitle(BattleResult::Draw), "DRAW!");
    // The panel at its 90 % over a white sky: the lightest it gets behind the title.
    const glm::vec4 navy = PanelTemplates::Palette::panel;
    // Blends the panel over white by its alpha. At 0.9 each channel is scaled by 0.9 and gains
    // 0.1, so a channel of 0 ends at 0.1.
    const float panel = Luminance(glm::vec3(navy) * navy.a + glm::vec3(1.0f - navy.a));
    // The last value is the index of the team's channel in the colour: 2 for blue, 0 for red.
    for (auto [result, name, hue] : {std::tuple{BattleResult::BlueWin, "BLUE TEAM", 2},
                                     std::tuple{BattleResult::RedWin, "RED TEAM", 0}}) {
        const std::string title(PlayScreen::ResultTitle(result));
        const std::string expected = std::string(">") + name + "</color> WIN!";
        ASSERT_EQ(title.rfind("<color=#", 0), 0u) << title;
        EXPECT_NE(title.find(expected), std::string::npos) << title;
        // "<color=" is 7 characters long, so the 7 characters from index 7 are the # and its six
        // hex digits.
        const std::optional<glm::vec4> color = eng::RichText::ParseColor(title.substr(7, 7));
        ASSERT_TRUE(color) << title;
        // The title's luminance is on top because it should be the lighter of the two. A title
        // darker than the panel gives less than 1 and fails as well.
        const float contrast = (Luminance(*color) + 0.05f) / (panel + 0.05f);
        EXPECT_GE(contrast, 3.0f) << title;
        for (int c = 0; c < 3; ++c) {
            if (c != hue) {
                // Strictly less, so a grey or white title would fail although its contrast is high
                // enough.
                EXPECT_LT((*color)[c], (*color)[hue]) << title << ": the team's hue";
            }
        }
    }
}

TEST_F(PlayScreenTest, ABattleEndsWithTheFreezeAndTheScreenShowsItsResult) {
    StartWith(2, 1);
    BattleResult result = BattleResult::Draw;
    // result starts as Draw, which is also a possible outcome, so this flag is what tells a real
    // draw from a battle that never ended.
    bool ended = false;
    Controller().onBattleEnd.AddListener(this, 1, [&](BattleResult r) {
        result = r;
        ended = true;
        // Checked inside the listener, because the order counts: by the time it is called, the
        // screen must already have raised the flag.
        EXPECT_TRUE(Screen().endPanelAnimator->GetBool(AnimatorParam::End)) << "the screen is told first";
    });
    // At most 7200 frames, two minutes at 60 per second, so a battle that never ends fails the
    // test and does not hang it.
    managers.RunUntil([&] { return ended; }, 60 * 120);
    ASSERT_TRUE(ended);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Screen().endPanelTitle->text, PlayScreen::ResultTitle(result));
    // The listener refers to locals of this test, so it must be gone before they are.
    Controller().onBattleEnd.RemoveListener(this, 1);
}

TEST_F(PlayScreenTest, RestartLeavesTimeScaleOneAndTheArrangeScreenWithEveryToggleOff) {
    StartWith(2, 2);
    // A unit is being spectated when the battle ends, so the restart also has to cope with a
    // screen that is not in navigation.
    Tap(Button(1));
    eng::Time::SetTimeScale(0); // as the end-of-battle freeze leaves it
    Screen().End(BattleResult::BlueWin);
    // The panel needs this time to rise; before that the restart button is not where a tap could
    // reach it.
    Frame(60);
    // By identity: the fresh controller may well be allocated where the old one was.
    const eng::ObjectId oldController = Controller().GetId();

    Tap(*Window().Find("Restart")->GetGameObject().GetComponent<ZelButton>());
    // The scene loads over several frames, so the test waits for the new arrange-team screen and
    // not for a fixed time.
    managers.RunUntil([] { return ArrangeTeamScreen::Instance() != nullptr; }, 600);
    Frame(30);
    ASSERT_NE(ArrangeTeamScreen::Instance(), nullptr);
    // The scale was 0 when the button was tapped, so the restart has to set it back itself.
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_EQ(gui->GetCurrentScreen(), ArrangeTeamScreen::Instance());
    EXPECT_EQ(PlayScreen::Instance(), nullptr);
    EXPECT_FALSE(Controller().GetId() == oldController) << "the gameplay scene was loaded afresh";
    EXPECT_TRUE(Controller().BlueUnits().empty());
    EXPECT_EQ(ArrangeTeamScreen::Instance()->ToggleButtons().size(), TypeCount() + 1u);
    // The new screen must start with no unit type chosen, whatever was selected before the battle.
    EXPECT_TRUE(TogglesOn(*ArrangeTeamScreen::Instance()).empty());
    EXPECT_TRUE(ArrangeTeamScreen::Instance()->navigationUI->GetGameObject().IsActiveInHierarchy());
}

} // namespace
} // namespace screentest
