// The real game in a real window (under X11 or Xvfb), played from start to restart with
// injected input, as a player would on a desktop: the mouse stands in for the finger.
//
//   boot (logo, loading) → arrange-team screen with music → place fighters in both zones by
//   drags, erase one, clear, place again → start → watch, then spectate a blue fighter →
//   the slow-down and the result title → the leaderboard, continue → restart → the
//   arrange-team screen again
//
// Every step checks the game's state and keeps a screenshot, in $BS_E2E_SHOTS or else in
// <temp>/battle-sandbox-e2e. Skipped when no window can open.
#include "e2e/WindowScript.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "camera/UnitSpectateController.h"
#include "content/Battlefield.h"
#include "content/GameSession.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
#include "engine/app/Window.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/AnimatorParam.h"
#include "game/ConfigManager.h"
#include "game/Database.h"
#include "game/FlowFlags.h"
#include "rewards/PopupLeaderboard.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/PlayScreen.h"
#include "screens/SpecUnitButton.h"
#include "ui/AudioAssistant.h"
#include "ui/GUIManager.h"
#include "ui/SpawnUnitButton.h"
#include "ui/UILoading.h"
#include "ui/ZelButton.h"

namespace {

using namespace e2e;

bool ContinueShown() {
    const PopupLeaderboard* board = PopupLeaderboard::Instance();
    return board && board->continueButton && board->continueButton->GetGameObject().IsActiveInHierarchy();
}

// Plays the script from the first frame; lives in the persistent scene.
class Player : public e2e::WindowScript {
private:
    ToggleButton& Toggle(int i) { return *ArrangeTeamScreen::Instance()->ToggleButtons().at(i); }
    eng::Component& ChildButton(const eng::Component& panel, const char* path) {
        eng::Transform* t = panel.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject().GetComponent<ZelButton>();
    }

    eng::Routine Script() override {
        // 1. Boot into the arrange-team screen, with the music.
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen");
        if (_failed) co_return Quit();
        outcome->interactiveAtFrame = static_cast<int>(eng::Time::FrameCount());
        co_await CloseStartupPopups();
        ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();
        // One toggle per unit type, then the eraser.
        EXPECT_EQ(arrange.ToggleButtons().size(),
                  ConfigManager::Instance()->gameCfg.unitConfigGroup.unitConfigs.size() + 1);
        EXPECT_EQ(AudioAssistant::Instance()->currentTrack, "Bg");
        co_await Shot("01-arrange-team.png");

        // 2. Place, erase, clear, place again.
        co_await Tap(Toggle(0));
        EXPECT_TRUE(Toggle(0).IsOn());
        co_await DragInZone(Battlefield::kBlueZoneCenter, -6, 6);
        EXPECT_GE(TeamSize(true), 5);
        co_await Tap(Toggle(1));
        co_await DragInZone(Battlefield::kRedZoneCenter, -6, 6);
        EXPECT_GE(TeamSize(false), 5);
        co_await Shot("02-placing.png");

        const int red = TeamSize(false);
        co_await Tap(*arrange.eraseButton);
        co_await Tap(OnScreen(UnitController::Instance()->RedUnits().front()->GetTransform().GetPosition()));
        co_await Frames(1);
        EXPECT_LT(TeamSize(false), red) << "the eraser removes the touched fighter";
        co_await Tap(ChildButton(arrange, "Clear"));
        co_await Frames(1);
        EXPECT_EQ(TeamSize(true) + TeamSize(false), 0);

        co_await Tap(Toggle(0));
        co_await DragInZone(Battlefield::kBlueZoneCenter, -3, 3);
        co_await Tap(Toggle(1));
        co_await DragInZone(Battlefield::kRedZoneCenter, -2, 2);
        const int blue = TeamSize(true);
        EXPECT_GE(blue, 3);
        EXPECT_GE(TeamSize(false), 2);
        co_await Shot("03-teams-placed.png");

        // 3. Start and watch the battle with the free camera, then spectate a blue fighter.
        co_await Tap(ChildButton(arrange, "Start"));
        co_await WaitFor(Interactive<PlayScreen>, 600, "the play screen");
        if (_failed) co_return Quit();
        PlayScreen& play = *PlayScreen::Instance();
        EXPECT_EQ(static_cast<int>(play.SpecUnitButtons().size()), blue);
        co_await Frames(45);
        co_await Shot("04-battle.png");

        SpecUnitButton& first = *play.SpecUnitButtons().front();
        co_await Tap(first);
        EXPECT_TRUE(first.IsSpectating());
        EXPECT_TRUE(play.spectatingUI->IsActiveSelf());
        co_await Frames(40);
        co_await Shot("05-spectating.png");

        // 4. The slow-down and the result title; the orbit keeps turning while frozen.
        co_await WaitFor([&] { return play.endPanelAnimator->GetBool(AnimatorParam::End); }, kBattleFrames,
                         "the end of the battle");
        if (_failed) co_return Quit();
        EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
        EXPECT_EQ(play.endPanelTitle->text,
                  PlayScreen::ResultTitle(UnitController::Instance()->DecideResult()));
        co_await Frames(60);
        if (Unit* followed = first.GetUnit()) {
            const eng::VirtualCamera& orbit = *followed->SpectateController()->freeLookCam;
            const float before = orbit.freeLook.xAxisValue;
            // Across the open view between the hint and the end panel's window.
            const glm::vec2 screen(eng::Screen::Width(), eng::Screen::Height());
            co_await Drag(screen * glm::vec2(0.2f, 0.8f), screen * glm::vec2(0.7f, 0.8f), 10);
            co_await Frames(10);
            EXPECT_NE(orbit.freeLook.xAxisValue, before) << "the orbit runs on real time";
        }
        co_await Shot("06-result.png");
        // What the battle earned comes up over the result; CONTINUE leaves the result.
        co_await WaitFor([] { return PopupLeaderboard::Instance() != nullptr; }, 600, "the leaderboard");
        co_await WaitFor([] { return ContinueShown(); }, 600, "the leaderboard's CONTINUE");
        if (_failed) co_return Quit();
        co_await Frames(30);
        co_await Tap(*PopupLeaderboard::Instance()->continueButton);
        co_await WaitFor([] { return !GUIManager::Instance()->GetTopPopup(); }, 120,
                         "the leaderboard to close");
        co_await Frames(30);

        // 5. Restart: the arrange-team screen again, time running, every toggle off.
        // By identity: the fresh controller may well be allocated where the old one was.
        const eng::ObjectId oldController = UnitController::Instance()->GetId();
        co_await Tap(ChildButton(*play.endPanelAnimator, "Window/Restart"));
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames,
                         "the arrange-team screen after the restart");
        if (_failed) co_return Quit();
        EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(UnitController::Instance()->GetId() == oldController);
        EXPECT_EQ(TeamSize(true) + TeamSize(false), 0);
        for (const auto& t : ArrangeTeamScreen::Instance()->ToggleButtons()) EXPECT_FALSE(t->IsOn());
        EXPECT_EQ(GUIManager::Instance()->GetCurrentScreen(), ArrangeTeamScreen::Instance());
        co_await Shot("07-arrange-again.png");
        Quit();
    }
};

TEST(PlayLoopTest, BootPlaceFightSpectateAndRestartInTheRealWindow) {
    { BS_NEED_WINDOW(); }
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    const Outcome outcome =
        RunGame<Player>([](eng::PreferenceStore& store) { AsReturningPlayer(store); }, {});
    EXPECT_TRUE(outcome.finished) << "the script did not reach its end";
    std::printf("[e2e] interactive arrange-team screen at frame %d\n", outcome.interactiveAtFrame);
}

} // namespace
