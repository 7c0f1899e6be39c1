// The battle as the player sees it, in the window sizes of two real phones: a full field of
// fighters with the hint saying so, the battle from the default camera, a hit's puff in
// flight, spectating in the crowd, and the result title of each team. Every step checks the
// game's state and keeps a screenshot, in $BS_E2E_SHOTS or else in the temp folder's
// battle-sandbox-e2e (named by the window's size).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "content/UnitTemplates.h"
#include "e2e/WindowScript.h"
#include "engine/anim/Animator.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/core/World.h"
#include "engine/platform/AssetPath.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Label.h"
#include "foundation/AnimatorParam.h"
#include "game/ConfigManager.h"
#include "rewards/PopupLeaderboard.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/PlayScreen.h"
#include "screens/SpecUnitButton.h"
#include "ui/GUIManager.h"
#include "ui/ToggleButton.h"
#include "ui/ZelButton.h"

namespace {

using namespace e2e;

// A hit's puff with particles out, or null.
eng::ParticleSystem* PuffInFlight() {
    std::vector<eng::ParticleSystem*> systems;
    eng::World::Current().FindObjectsOfType(systems);
    for (eng::ParticleSystem* ps : systems)
        if (ps->GetGameObject().GetName().starts_with(UnitTemplates::kHitPuff) && ps->ParticleCount() >= 3)
            return ps;
    return nullptr;
}

void KillTeam(bool blue) {
    const UnitController& c = *UnitController::Instance();
    for (const auto& ref : blue ? c.BlueUnits() : c.RedUnits())
        if (Unit* u = ref.Get(); u && u->Health() > 0) {
            bool dead = false;
            u->GetHit(1e6f, 1e6f, dead);
        }
}

class Looker : public WindowScript {
public:
    std::string prefix;

private:
    ToggleButton& Toggle(int i) { return *ArrangeTeamScreen::Instance()->ToggleButtons().at(i); }
    eng::Component& ChildButton(const eng::Component& panel, const char* path) {
        eng::Transform* t = panel.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject().GetComponent<ZelButton>();
    }
    eng::Routine Snap(const char* name) { co_await Shot((prefix + name).c_str()); }
    // Rows of fighters across a zone, front to back, until the side has `count`.
    eng::Routine Fill(glm::vec3 centre, bool blue, int count) {
        for (float dz = -3.5f; dz <= 3.5f && TeamSize(blue) < count; dz += 1.2f)
            co_await Drag(OnScreen(centre + glm::vec3(-7.5f, 0, dz)),
                          OnScreen(centre + glm::vec3(7.5f, 0, dz)), 24);
    }
    eng::Routine WaitForResult(PlayScreen& play) {
        co_await WaitFor([&] { return play.endPanelAnimator->GetBool(AnimatorParam::End); }, 1200,
                         "the result panel");
        co_await Frames(40); // the title in place, before the leaderboard comes up over it
    }

    eng::Routine Script() override {
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen");
        if (_failed) co_return Quit();
        co_await CloseStartupPopups();
        ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();
        const int cap = UnitController::Instance()->maxUnitAllow;

        // 1. A full field: half each side, then one more tap is refused and the hint says why.
        co_await Tap(Toggle(0));
        co_await Fill(Battlefield::kBlueZoneCenter, true, cap / 2);
        co_await Tap(Toggle(1));
        co_await Fill(Battlefield::kRedZoneCenter, false, cap);
        EXPECT_EQ(TeamSize(true) + TeamSize(false), cap);
        co_await Tap(OnScreen(Battlefield::kRedZoneCenter + glm::vec3(7.6f, 0, 3.8f)));
        co_await Frames(20);
        EXPECT_EQ(arrange.hintLabel->text, ArrangeTeamScreen::kFullHint);
        co_await Snap("1-arrange-full.png");

        // 2. The battle from the default camera, then a hit's puff in flight.
        co_await Tap(ChildButton(arrange, "Start"));
        co_await WaitFor(Interactive<PlayScreen>, 600, "the play screen");
        if (_failed) co_return Quit();
        PlayScreen& play = *PlayScreen::Instance();
        co_await Frames(150);
        co_await Snap("2-battle.png");

        // 3. Spectating a fighter in the crowd (the orbit kept out of its neighbours).
        SpecUnitButton* watched = nullptr;
        for (const auto& b : play.SpecUnitButtons())
            if (b && b->GetUnit() && b->GetUnit()->Health() > 0) {
                watched = b.Get();
                break;
            }
        EXPECT_NE(watched, nullptr);
        if (!watched) co_return Quit();
        co_await Tap(*watched);
        co_await Frames(40);
        co_await Snap("3-spectating.png");
        co_await WaitFor([] { return PuffInFlight() != nullptr; }, 600, "a hit's puff");
        co_await Snap("4-hit-effect.png");

        // 4. Both result titles: the red team falls, then after a restart the blue one.
        KillTeam(false);
        co_await WaitForResult(play);
        EXPECT_EQ(play.endPanelTitle->text, PlayScreen::ResultTitle(BattleResult::BlueWin));
        co_await Snap("5-result-blue.png");
        co_await WaitFor([] { return PopupLeaderboard::Instance() != nullptr; }, 600, "the leaderboard");
        co_await WaitFor(
            [] {
                const PopupLeaderboard* board = PopupLeaderboard::Instance();
                return board && board->continueButton &&
                       board->continueButton->GetGameObject().IsActiveInHierarchy();
            },
            600, "the leaderboard's CONTINUE");
        if (_failed) co_return Quit();
        co_await Frames(30);
        co_await Tap(*PopupLeaderboard::Instance()->continueButton);
        co_await WaitFor([] { return !GUIManager::Instance()->GetTopPopup(); }, 120,
                         "the leaderboard to close");
        co_await Frames(30);
        co_await Tap(ChildButton(*play.endPanelAnimator, "Window/Restart"));
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen again");
        if (_failed) co_return Quit();
        co_await Tap(Toggle(0));
        co_await DragInZone(Battlefield::kBlueZoneCenter, -2, 2);
        co_await Tap(Toggle(1));
        co_await DragInZone(Battlefield::kRedZoneCenter, -2, 2);
        co_await Tap(ChildButton(*ArrangeTeamScreen::Instance(), "Start"));
        co_await WaitFor(Interactive<PlayScreen>, 600, "the second play screen");
        if (_failed) co_return Quit();
        co_await Frames(30);
        KillTeam(true);
        PlayScreen& again = *PlayScreen::Instance();
        co_await WaitForResult(again);
        EXPECT_EQ(again.endPanelTitle->text, PlayScreen::ResultTitle(BattleResult::RedWin));
        co_await Snap("6-result-red.png");
        Quit();
    }
};

class BattleLookTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(BattleLookTest, FullFieldBattleHitSpectateAndBothResultsInAPhoneSizedWindow) {
    { BS_NEED_WINDOW(); }
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    const glm::ivec2 size = GetParam();
    const std::string prefix = "look-" + std::to_string(size.x) + "x" + std::to_string(size.y) + "-";
    const Outcome outcome = RunGame<Looker>([](eng::PreferenceStore& store) { AsReturningPlayer(store); }, {},
                                            [&](Looker& l) { l.prefix = prefix; }, size);
    EXPECT_TRUE(outcome.finished) << "the script did not reach its end";
}

INSTANTIATE_TEST_SUITE_P(Phones, BattleLookTest,
                         ::testing::Values(glm::ivec2(720, 1280), glm::ivec2(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
