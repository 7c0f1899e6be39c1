// The main screen and the way between it and the arrange-team screen, on the real game's
// screens and popups, headless, with the pointer injected through the real ray caster.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "camera/CameraController.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/CanvasGroup.h"
#include "popups/PopupNoInternet.h"
#include "popups/PopupQuit.h"
#include "popups/PopupSetting.h"
#include "rewards/ChestRoomButton.h"
#include "rewards/PopupChestRoom.h"
#include "rewards/PopupDailyReward.h"
#include "rewards/PopupLeaderboard.h"
#include "rewards/PopupLuckyWheel.h"
#include "rewards/PopupOnlineReward.h"
#include "screens/MainScreen.h"
#include "screens/ScreenRig.h"
#include "ui/AudioAssistant.h"

namespace {

using screentest::ScreenRig;

// Walks between the arrange-team screen, the main screen and the battle as a player would, with
// taps and the back action, and then checks the current screen, the top popup and the live panel
// instances. Each test starts on the arrange-team screen, and GoHome is the usual first step.
// Frames have to run after a tap so that fades can end before the result is read.
class MainScreenTest : public ScreenRig {
protected:
    // The answer is forced so that Start does not depend on the network of the machine running the
    // tests.
    MainScreenTest() { Online(true); }
    // The forced answer is global, so it is withdrawn here to keep it from reaching other tests.
    ~MainScreenTest() override { eng::Reachability::ForceAnswer(std::nullopt); }

    static void Online(bool online) {
        eng::Reachability::ForceAnswer(online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                              : eng::NetworkReachability::NotReachable);
    }

    eng::Component& Control(UIPanel& panel, const char* path) {
        eng::Transform* t = panel.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        // The RectTransform is returned because it serves both Tap and CentreOf as the place to
        // aim at.
        return *t->GetGameObject().GetComponent<eng::RectTransform>();
    }
    // A null panel gives false, so callers can pass an Instance() that may not exist. The alpha
    // limit is just under 1 to allow for rounding at the end of a fade.
    static bool FadedIn(const UIPanel* panel) {
        const eng::CanvasGroup* group = panel ? panel->GetComponent<eng::CanvasGroup>() : nullptr;
        return panel && panel->GetGameObject().IsActiveInHierarchy() && group && group->alpha >= 0.999f;
    }
    // From the arrange-team screen to the main screen by its home control.
    MainScreen& GoHome() {
        Tap(Control(*ArrangeTeamScreen::Instance(), "Home"));
        // Half a second at 60 frames per second, time for one screen to fade out and the other to
        // fade in.
        Frame(30);
        EXPECT_NE(MainScreen::Instance(), nullptr);
        return *MainScreen::Instance();
    }
    void PlaceBothTeams() {
        for (const glm::vec3 zone : {Battlefield::kBlueZoneCenter, Battlefield::kRedZoneCenter}) {
            // The zone centres give only x and z here; the height comes from the terrain at that
            // point, so the unit stands on the ground.
            const glm::vec3 p(zone.x, Battlefield::GroundHeight(zone.x, zone.z), zone.z);
            ASSERT_TRUE(Controller().SpawnUnit(Type(0), p));
        }
    }
};

TEST_F(MainScreenTest, HomeLeadsToTheMainScreenAndStartWithAnEmptySideBackToArranging) {
    MainScreen& main = GoHome();
    EXPECT_EQ(gui->GetCurrentScreen(), &main);
    EXPECT_TRUE(FadedIn(&main));
    EXPECT_EQ(ArrangeTeamScreen::Instance(), nullptr);

    // No unit has been placed, so this Start must not open the play screen.
    Tap(Control(main, "Start"));
    Frame(30);
    EXPECT_EQ(gui->GetCurrentScreen(), ArrangeTeamScreen::Instance());
    EXPECT_TRUE(FadedIn(ArrangeTeamScreen::Instance()));
    EXPECT_EQ(PlayScreen::Instance(), nullptr) << "a battle with an empty side could never end";
}

TEST_F(MainScreenTest, TheRewardColumnOpensEveryRewardPopupAsOnTheArrangeTeamScreen) {
    GameManager::Instance()->data.user.KeyCount(UserData::MaxKeyCount);
    MainScreen& main = GoHome();
    const struct {
        const char* control;
        // A function and not a pointer, because the popup does not exist until its control is
        // tapped. The casts give all the lambdas the same return type.
        UIPanel* (*open)();
    } entries[] = {
        {"Daily Button/Button", [] { return static_cast<UIPanel*>(PopupDailyReward::Instance()); }},
        {"Lucky Wheel Button/Button", [] { return static_cast<UIPanel*>(PopupLuckyWheel::Instance()); }},
        {"Online Gift Button/Button", [] { return static_cast<UIPanel*>(PopupOnlineReward::Instance()); }},
        {"Chest Room/Button", [] { return static_cast<UIPanel*>(PopupChestRoom::Instance()); }},
        {"Leaderboard/Button", [] { return static_cast<UIPanel*>(PopupLeaderboard::Instance()); }},
    };
    // Three keys: the chest room's entry shows its dot, as a waiting reward does.
    Frame(2);
    const eng::Transform* dot = main.GetTransform().Find("Chest Room/Button/Notif");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->GetGameObject().IsActiveSelf());
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.control);
        // Guards the start of each round: a popup left over from the previous entry would make the
        // checks below say nothing about this one.
        ASSERT_EQ(gui->GetTopPopup(), nullptr);
        Tap(Control(main, entry.control));
        Frame(30);
        UIPanel* popup = entry.open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(gui->GetTopPopup(), popup);
        popup->Close();
        // Lets the closing popup leave the stack before the next round looks at it.
        Frame(60);
    }
    EXPECT_EQ(gui->GetCurrentScreen(), &main);
}

TEST_F(MainScreenTest, TheCameraCirclesWhileTheMainScreenIsOpenAndComesBackOnLeaving) {
    const eng::Transform& pivot = *CameraController::Instance()->cameraFollow;
    // A copy, while pivot is a reference that follows the camera; the later angles are measured
    // against this fixed pose.
    const glm::quat framed = pivot.GetRotation();
    MainScreen& main = GoHome();
    Frame(60);
    // The inverse of the first pose times the present one leaves only the turn between them, so
    // its angle is the amount circled whatever the starting direction. 90 frames at 60 per second
    // make the 1.5 seconds expected below.
    const float turned = glm::degrees(glm::angle(glm::inverse(framed) * pivot.GetRotation()));
    EXPECT_NEAR(turned, MainScreen::kCircleDegreesPerSecond * 1.5f, 1.0f) << "30 frames home, 60 here";
    Tap(Control(main, "Start")); // an empty side: back to arranging
    Frame(30);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(framed) * pivot.GetRotation())), 0.0f, 0.01f);
    // A second look a second later: one match alone could be a camera still circling that happened
    // to pass the framed pose.
    Frame(60);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(framed) * pivot.GetRotation())), 0.0f, 0.01f);
}

TEST_F(MainScreenTest, StartWithBothTeamsGoesStraightIntoTheirBattle) {
    PlaceBothTeams();
    MainScreen& main = GoHome();
    Tap(Control(main, "Start"));
    Frame(30);
    ASSERT_NE(PlayScreen::Instance(), nullptr);
    EXPECT_EQ(gui->GetCurrentScreen(), PlayScreen::Instance());
    EXPECT_EQ(MainScreen::Instance(), nullptr);
    // One button for two placed units: the bar lists the blue side only, while the recorded
    // placements hold both sides.
    EXPECT_EQ(PlayScreen::Instance()->SpecUnitButtons().size(), 1u);
    EXPECT_EQ(PlayScreen::Instance()->Battle().placements.size(), 2u) << "recorded for WATCH AGAIN";
    // The cast gives null for a state of another type, so this checks that the battle opens in
    // navigation.
    EXPECT_TRUE(dynamic_cast<const UCNavigateState*>(Controller().CurrentState()));
}

TEST_F(MainScreenTest, OfflineStartShowsTheNoticeAndStaysOnTheMainScreen) {
    MainScreen& main = GoHome();
    // Switched only after GoHome, so that Start is the first tap made offline.
    Online(false);
    // Emptied so that a button sound found below can only come from the tap on Start.
    AudioAssistant::MixBuffer.clear();
    Tap(Control(main, "Start"));
    EXPECT_NE(
        std::find(AudioAssistant::MixBuffer.begin(), AudioAssistant::MixBuffer.end(), TypeSound::Button),
        AudioAssistant::MixBuffer.end());
    ASSERT_NE(PopupNoInternet::Instance(), nullptr);
    EXPECT_EQ(gui->GetCurrentScreen(), &main);
    EXPECT_EQ(gui->GetTopPopup(), PopupNoInternet::Instance());
    // Four seconds at 60 frames per second, with no tap to dismiss the notice.
    Frame(60 * 4);
    EXPECT_EQ(gui->GetTopPopup(), nullptr) << "the notice closes itself";
    EXPECT_EQ(gui->GetCurrentScreen(), &main);
}

TEST_F(MainScreenTest, SettingsOpenOverTheMainScreen) {
    MainScreen& main = GoHome();
    Tap(Control(main, "Settings"));
    Frame(30);
    ASSERT_NE(PopupSetting::Instance(), nullptr);
    EXPECT_EQ(gui->GetTopPopup(), PopupSetting::Instance());
    EXPECT_EQ(gui->GetCurrentScreen(), &main);
    EXPECT_TRUE(main.GetGameObject().IsActiveSelf());
}

// Taps that land on a screen while it fades out do nothing: the screen already left.
TEST_F(MainScreenTest, TapsOnAClosingScreenDoNothing) {
    MainScreen& main = GoHome();
    // Measured while the screen is still fully open. The second tap reuses this point, so it lands
    // where Start was however far the fade has come.
    const glm::vec2 start = CentreOf(Control(main, "Start"));
    Tap(start);
    Frame(2); // the main screen is fading out
    ArrangeTeamScreen* arrange = ArrangeTeamScreen::Instance();
    ASSERT_NE(arrange, nullptr);
    Tap(start);
    Frame(30);
    EXPECT_TRUE(FadedIn(arrange));
    // The second tap must leave no further entry on the stack and must not disturb the
    // arrange-team screen, which is checked to be fully shown.
    EXPECT_EQ(gui->ScreenStack().size(), 2u) << "main, arrange";
}

TEST_F(MainScreenTest, BackActionWalksBackAndAsksBeforeQuitting) {
    // One frame takes in the injected press, and the next 30 let the panel it opens or closes
    // finish its fade.
    auto back = [&] {
        eng::Input::InjectBack();
        Frame();
        Frame(30);
    };
    back();
    MainScreen* main = MainScreen::Instance();
    ASSERT_NE(main, nullptr) << "back from the arrange-team screen";
    back();
    ASSERT_NE(PopupQuit::Instance(), nullptr) << "back on the main screen asks";
    back();
    EXPECT_EQ(PopupQuit::Instance(), nullptr) << "back again answers no";
    // Compared with the pointer kept from before, so the same main screen must still be there and
    // not a newly opened one.
    EXPECT_EQ(gui->GetCurrentScreen(), main);

    Tap(Control(*main, "Settings"));
    Frame(30);
    back();
    EXPECT_EQ(PopupSetting::Instance(), nullptr) << "back closes the top popup first";
    EXPECT_EQ(gui->GetCurrentScreen(), main);
}

} // namespace
