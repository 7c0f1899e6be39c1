// The arrange-team screen on the real gameplay scene: the bar, the modes it switches the
// battle controller into, placement and erasing by injected drags through the real ray
// caster, and starting the battle.
#include "screens/ScreenRig.h"

#include "camera/NavigationUI.h"
#include "engine/ai/BehaviorTree.h"
#include "engine/ui/Label.h"
#include "ui/SpawnUnitButton.h"
#include "ui/ZelButton.h"

namespace screentest {
namespace {

class ArrangeTeamScreenTest : public ScreenRig {
protected:
    ArrangeTeamScreen& Screen() {
        ArrangeTeamScreen* screen = ArrangeTeamScreen::Instance();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    ToggleButton& Toggle(int index) { return *Screen().ToggleButtons().at(index); }
    ToggleButton& Eraser() { return *Screen().eraseButton; }
    bool Navigating() { return Screen().navigationUI->GetGameObject().IsActiveInHierarchy(); }
    const UnitConfig* PlacingType() {
        auto* state = dynamic_cast<UCSpawnUnitState*>(Controller().CurrentState());
        return state ? &state->Config() : nullptr;
    }
    int UnitCount() {
        return static_cast<int>(Controller().BlueUnits().size() + Controller().RedUnits().size());
    }
    // A drag across the middle of a zone, from one side to the other.
    void DragAcross(glm::vec3 zoneCentre) {
        Drag(OnScreen(zoneCentre + glm::vec3(-5, 0, 0)), OnScreen(zoneCentre + glm::vec3(5, 0, 0)), 20);
    }
};

TEST_F(ArrangeTeamScreenTest, OpensWithOneOffTogglePerUnitTypeAndTheEraser) {
    ArrangeTeamScreen& screen = Screen();
    EXPECT_EQ(gui->GetCurrentScreen(), &screen);
    EXPECT_EQ(screen.spawnUnitButtonContainer->ChildCount(), TypeCount());
    ASSERT_EQ(screen.ToggleButtons().size(), TypeCount() + 1u);
    EXPECT_EQ(screen.ToggleButtons().back().Get(), &Eraser());
    EXPECT_TRUE(TogglesOn(screen).empty());
    EXPECT_TRUE(Navigating());
    EXPECT_NE(dynamic_cast<UCNavigateState*>(Controller().CurrentState()), nullptr);
    // Each toggle shows its type's name, in configuration order.
    for (int i = 0; i < TypeCount(); ++i)
        EXPECT_EQ(static_cast<SpawnUnitButton&>(Toggle(i)).unitName->text, Type(i).unitName);
}

// The hint lies in the centre column, clear of the reward buttons on the left and of home
// and help on the right, even at its widest pulse.
TEST_F(ArrangeTeamScreenTest, TheHintFitsBetweenTheSideColumns) {
    const eng::Rect hint = Screen()
                               .GetTransform()
                               .Find("Hint")
                               ->GetGameObject()
                               .GetComponent<eng::RectTransform>()
                               ->GetScreenBounds();
    const float pulse = ArrangeTeamScreen::HintPulse(0.175f);
    const float half = hint.width * 0.5f * pulse, centre = hint.x + hint.width * 0.5f;
    EXPECT_GE(centre - half, 170.0f);
    EXPECT_LE(centre + half, 910.0f);
    for (const char* column : {"Home", "Help"}) {
        const eng::Rect button = Screen()
                                     .GetTransform()
                                     .Find(column)
                                     ->GetGameObject()
                                     .GetComponent<eng::RectTransform>()
                                     ->GetScreenBounds();
        EXPECT_LT(centre + half, button.x) << column;
    }
}

TEST_F(ArrangeTeamScreenTest, OnlyOneToggleIsOnAndTheControllerGoesStraightToItsMode) {
    Tap(Toggle(0));
    EXPECT_EQ(TogglesOn(Screen()), std::vector<ToggleButton*>{&Toggle(0)});
    EXPECT_EQ(PlacingType(), &Type(0));
    EXPECT_FALSE(Navigating());

    // Toggle B while A is on: only B, placing B's type, no navigation in between.
    StateBase<UnitController>* before = Controller().CurrentState();
    Tap(Toggle(1));
    EXPECT_EQ(TogglesOn(Screen()), std::vector<ToggleButton*>{&Toggle(1)});
    EXPECT_EQ(PlacingType(), &Type(1));
    EXPECT_NE(Controller().CurrentState(), before);
    EXPECT_FALSE(Navigating());

    Tap(Eraser());
    EXPECT_EQ(TogglesOn(Screen()), std::vector<ToggleButton*>{&Eraser()});
    EXPECT_NE(dynamic_cast<UCRemoveUnitState*>(Controller().CurrentState()), nullptr);
    EXPECT_EQ(Screen().hintLabel->text, ArrangeTeamScreen::kEraseHint);

    // The active toggle switched off: navigation, gestures back.
    Tap(Eraser());
    EXPECT_TRUE(TogglesOn(Screen()).empty());
    EXPECT_NE(dynamic_cast<UCNavigateState*>(Controller().CurrentState()), nullptr);
    EXPECT_TRUE(Navigating());
}

TEST_F(ArrangeTeamScreenTest, DragsPlaceUnitsInBothZonesAndTheEraserAndClearRemoveThem) {
    Tap(Toggle(0));
    DragAcross(Battlefield::kBlueZoneCenter);
    const int blue = static_cast<int>(Controller().BlueUnits().size());
    EXPECT_GE(blue, 4) << "a held drag lays down a trail of units";
    Tap(Toggle(1));
    DragAcross(Battlefield::kRedZoneCenter);
    EXPECT_GE(static_cast<int>(Controller().RedUnits().size()), 4);
    EXPECT_EQ(static_cast<int>(Controller().BlueUnits().size()), blue);
    for (const auto& u : Controller().RedUnits()) EXPECT_EQ(u->Config(), &Type(1));

    // Touches on the interface place nothing, even over the zone's ground behind the bar (on
    // the divider between the toggles and the eraser: a toggle may be a locked type's offer).
    const int placed = UnitCount();
    eng::Transform* divider = Screen().GetTransform().Find("Bar/Buttons/Divider");
    ASSERT_NE(divider, nullptr);
    Tap(CentreOf(*divider->GetGameObject().GetComponent<eng::RectTransform>()));
    EXPECT_EQ(UnitCount(), placed);

    Tap(Eraser());
    Tap(OnScreen(Controller().BlueUnits().front()->GetTransform().GetPosition()));
    Frame();
    EXPECT_LT(UnitCount(), placed);

    eng::Transform* clear = Screen().GetTransform().Find("Clear");
    ASSERT_NE(clear, nullptr);
    Tap(*clear->GetGameObject().GetComponent<ZelButton>());
    Frame();
    EXPECT_EQ(UnitCount(), 0);
}

TEST_F(ArrangeTeamScreenTest, InNavigationADragMovesTheCameraAndPlacesNothing) {
    eng::Transform& pivot = *CameraController::Instance()->cameraFollow;
    const glm::vec3 start = pivot.GetPosition();
    Drag(OnScreen(Battlefield::kBlueZoneCenter), OnScreen(Battlefield::kBlueZoneCenter) + glm::vec2(300, 0));
    Frame(2);
    EXPECT_EQ(UnitCount(), 0);
    // The content follows the finger: the pivot moves the other way, by about what the
    // finger covered on the ground.
    EXPECT_LT(pivot.GetPosition().x, start.x - 2.0f);
    EXPECT_NEAR(pivot.GetPosition().z, start.z, 0.5f);
}

TEST_F(ArrangeTeamScreenTest, ShowingAgainRebuildsTheBarWithEveryToggleOff) {
    Tap(Toggle(1));
    ASSERT_TRUE(Toggle(1).IsOn());
    ArrangeTeamScreen::Show();
    ArrangeTeamScreen& screen = Screen();
    // In the same frame: the old buttons are detached, the new ones are the only children.
    EXPECT_EQ(screen.spawnUnitButtonContainer->ChildCount(), TypeCount());
    ASSERT_EQ(screen.ToggleButtons().size(), TypeCount() + 1u);
    EXPECT_TRUE(TogglesOn(screen).empty());
    // The controller keeps its mode; the gestures follow it.
    EXPECT_EQ(PlacingType(), &Type(1));
    EXPECT_FALSE(Navigating());
    Frame();
    EXPECT_EQ(screen.spawnUnitButtonContainer->ChildCount(), TypeCount());
}

TEST_F(ArrangeTeamScreenTest, AnEmptyUnitListGivesABarWithOnlyTheEraser) {
    config->gameCfg.unitConfigGroup.unitConfigs.clear();
    ArrangeTeamScreen::Show();
    EXPECT_EQ(Screen().spawnUnitButtonContainer->ChildCount(), 0);
    ASSERT_EQ(Screen().ToggleButtons().size(), 1u);
    EXPECT_EQ(Screen().ToggleButtons().front().Get(), &Eraser());
}

TEST_F(ArrangeTeamScreenTest, StartBattleReturnsToNavigationStartsTheUnitsAndOpensThePlayScreen) {
    Tap(Toggle(0));
    DragAcross(Battlefield::kBlueZoneCenter);
    Tap(Toggle(1));
    DragAcross(Battlefield::kRedZoneCenter);
    ArrangeTeamScreen& arrange = Screen();
    const size_t placed = Controller().PlacementOrder().size();
    arrange.StartBattle();
    EXPECT_NE(dynamic_cast<UCNavigateState*>(Controller().CurrentState()), nullptr);
    EXPECT_EQ(ArrangeTeamScreen::Instance(), nullptr);
    arrange.StartBattle(); // a second call before the start is ignored
    Frame();               // the field is fought from its record, placed afresh at the next frame's start
    EXPECT_EQ(Controller().PlacementOrder().size(), placed);
    EXPECT_EQ(PlayScreen::Instance()->SpecUnitButtons().size(), Controller().BlueUnits().size());
    ASSERT_NE(PlayScreen::Instance(), nullptr);
    EXPECT_EQ(gui->GetCurrentScreen(), PlayScreen::Instance());
    for (const auto& u : Controller().BlueUnits()) EXPECT_TRUE(u->behaviorTree->IsEnabled());
    Frame(30);
    EXPECT_FALSE(arrange.GetGameObject().IsActiveSelf()) << "hidden once faded out";
    EXPECT_FALSE(arrange.navigationUI->GetGameObject().IsActiveSelf());
}

TEST_F(ArrangeTeamScreenTest, StartOnlyWorksOnceBothTeamsHaveAFighter) {
    ZelButton& start = *Screen().GetTransform().Find("Start")->GetGameObject().GetComponent<ZelButton>();
    Tap(start);
    EXPECT_NE(ArrangeTeamScreen::Instance(), nullptr) << "nobody to fight";
    Tap(Toggle(0));
    DragAcross(Battlefield::kBlueZoneCenter);
    Tap(start);
    EXPECT_NE(ArrangeTeamScreen::Instance(), nullptr) << "an empty red side would never lose";
    DragAcross(Battlefield::kRedZoneCenter);
    Tap(start);
    EXPECT_EQ(ArrangeTeamScreen::Instance(), nullptr);
    EXPECT_NE(PlayScreen::Instance(), nullptr);
}

TEST(ArrangeTeamHintTest, TheCountShowsNearTheCapAndAFullFieldSaysWhatToDo) {
    using Mode = ArrangeTeamScreen::Mode;
    const std::string place = ArrangeTeamScreen::kPlaceHint;
    EXPECT_EQ(ArrangeTeamScreen::HintText(Mode::Place, 0, 100), place);
    EXPECT_EQ(ArrangeTeamScreen::HintText(Mode::Place, 79, 100), place);
    EXPECT_EQ(ArrangeTeamScreen::HintText(Mode::Place, 80, 100), place + "   80/100");
    EXPECT_EQ(ArrangeTeamScreen::HintText(Mode::Place, 100, 100), ArrangeTeamScreen::kFullHint);
    EXPECT_EQ(ArrangeTeamScreen::HintText(Mode::Erase, 100, 100),
              std::string(ArrangeTeamScreen::kEraseHint) + "   100/100");
    EXPECT_EQ(ArrangeTeamScreen::HintText(Mode::Navigate, 4, 5),
              std::string(ArrangeTeamScreen::kNavigateHint) + "   4/5");
    EXPECT_EQ(ArrangeTeamScreen::HintText(Mode::Place, 3, 0), place) << "no cap, no count";
    EXPECT_EQ(ArrangeTeamScreen::HintPulse(-1), 1.0f);
    EXPECT_GT(ArrangeTeamScreen::HintPulse(0.17f), 1.05f);
    EXPECT_EQ(ArrangeTeamScreen::HintPulse(1.0f), 1.0f);
}

TEST_F(ArrangeTeamScreenTest, ATapOnAFullFieldIsRefusedAndTheHintSaysTheFieldIsFull) {
    Controller().maxUnitAllow = 6;
    Tap(Toggle(0));
    DragAcross(Battlefield::kBlueZoneCenter);
    ASSERT_EQ(UnitCount(), 6) << "the drag fills the field";
    const std::string full = ArrangeTeamScreen::kFullHint;
    EXPECT_EQ(Screen().hintLabel->text, full);

    // A tap in the other zone places nothing; the hint pulses and still says why.
    const int refusals = Controller().FullRefusals();
    Tap(OnScreen(Battlefield::kRedZoneCenter));
    Frame();
    EXPECT_EQ(UnitCount(), 6);
    EXPECT_GT(Controller().FullRefusals(), refusals);
    EXPECT_GT(Screen().hintLabel->GetTransform().GetParent()->GetLocalScale().x, 1.0f);
    Frame(60);
    EXPECT_EQ(Screen().hintLabel->GetTransform().GetParent()->GetLocalScale().x, 1.0f);

    // Erasing frees the field: the placement hint comes back.
    Tap(Eraser());
    Tap(OnScreen(Controller().BlueUnits().front()->GetTransform().GetPosition()));
    Frame();
    Tap(Toggle(1));
    EXPECT_LT(UnitCount(), 6);
    EXPECT_EQ(Screen().hintLabel->text,
              ArrangeTeamScreen::HintText(ArrangeTeamScreen::Mode::Place, UnitCount(), 6));
}

} // namespace
} // namespace screentest
