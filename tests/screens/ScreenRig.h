#pragma once
// The battle screens on the real game, headless: the app-wide managers (event hub,
// configuration with the two unit types, scene loader, time manager, a game manager that
// stays in this scene), the interface from its template with the battle screens' panels,
// and the real gameplay scene (battlefield, battle controller, camera rig) loaded through
// the scene loader, on a 1080 x 1920 screen (one canvas unit is one pixel). Pointer helpers
// inject the mouse, which stands in for touch 0 as on a desktop, through eng::Input and
// World::Frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/TimeManager.h"
#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "camera/CameraController.h"
#include "content/Battlefield.h"
#include "content/GameSession.h"
#include "content/GameplayScene.h"
#include "content/PanelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ConfigManager.h"
#include "game/FlowFlags.h"
#include "game/GameManager.h"
#include "game/ManagersTestSupport.h"
#include "game/SceneIndex.h"
#include "popups/GameFlow.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/LoadingManager.h"
#include "screens/PlayScreen.h"
#include "ui/GUIManager.h"
#include "ui/ToggleButton.h"

namespace screentest {

class ScreenRig : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    ScreenRig() {
        eng::Screen::SetSize(1080, 1920);
        eng::Input::Reset();
        eng::Random::InitState(11);
        eng::Time::SetFixedDeltaTime(0.02f);
        PanelTemplates::RegisterAll();
        GameSession::RegisterScreenTemplates();
        // The game's own configuration, whatever an earlier test installed.
        EXPECT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());

        config = &eng::GameObject::Create("ConfigManager").AddComponent<ConfigManager>();
        config->uiConfig.panelInstances = {
            "ArrangeTeamScreen", "PlayScreen", "PopupUnlockUnit", "MainScreen", "PopupSetting",
            "PopupNoInternet", "PopupNotification", "PopupQuit", "PopupRate", "PopupTutorial", "PopupConsent",
            "PopupInterAdsNotif",
            // the reward column's popups
            "PopupDailyReward", "PopupLuckyWheel", "PopupOnlineReward", "PopupChestRoom", "PopupLeaderboard"};
        EXPECT_GE(config->gameCfg.unitConfigGroup.unitConfigs.size(), 8u) << "the game's unit types";
        eng::GameObject::Create("GameManager").AddComponent<GameManager>([](GameManager& g) {
            g.SetEnabled(false); // stays in this scene: the rig loads the gameplay scene itself
        });
        TimeManager::Instance();
        gui =
            eng::TemplateRegistry::Find(PanelTemplates::kInterface)->Instantiate().GetComponent<GUIManager>();
        eng::GameObject::Create("LoadingManager").AddComponent<LoadingManager>([&](LoadingManager& l) {
            l.loadingUi = gui->loadingUi;
        });
        gui->Init();
        managers.gameplayBuilder = &GameplayScene::Build;
        // A player who has seen the tutorial: the arrange-team screen opens without it.
        FlowFlags{.tutorialSeen = true}.Save();
        GameFlow::ResetRun();
        LoadGameplay([] { ArrangeTeamScreen::Show(); });
    }
    ~ScreenRig() override {
        eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
        eng::Input::Reset();
        eng::Time::SetTimeScale(1);
    }

    // Loads the gameplay scene through the scene loader and waits until `then` has run.
    void LoadGameplay(std::function<void()> then) {
        bool done = false;
        LoadingManager::Instance()->LoadScene(
            SceneIndex::Gameplay,
            [then, &done] {
                then();
                done = true;
            },
            true);
        managers.RunUntil([&] { return done; }, 600);
        ASSERT_TRUE(done) << "the gameplay scene did not load";
        Frame(30); // the screen's fade-in
    }

    void Frame(int count = 1) { managers.Run(count, kFrame); }

    static UnitController& Controller() { return *UnitController::Instance(); }
    const UnitConfig& Type(int index) const { return config->gameCfg.unitConfigGroup.unitConfigs[index]; }
    int TypeCount() const { return static_cast<int>(config->gameCfg.unitConfigGroup.unitConfigs.size()); }

    // Screen point at the centre of an interface element.
    static glm::vec2 CentreOf(const eng::Component& element) {
        return element.GetGameObject().GetComponent<eng::RectTransform>()->GetScreenBounds().Center();
    }
    // Screen point of a point on the battlefield's ground.
    static glm::vec2 OnScreen(glm::vec3 ground) {
        ground.y = Battlefield::GroundHeight(ground.x, ground.z);
        return glm::vec2(eng::Camera::Main()->WorldToScreenPoint(ground));
    }

    void Press(glm::vec2 p) {
        eng::Input::InjectMouseMove(p);
        eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, true);
        Frame();
    }
    void MoveTo(glm::vec2 p) {
        eng::Input::InjectMouseMove(p);
        Frame();
    }
    void Release() {
        eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, false);
        Frame();
    }
    void Tap(glm::vec2 p) {
        Press(p);
        Release();
    }
    void Tap(const eng::Component& element) { Tap(CentreOf(element)); }
    // Presses at `from`, moves to `to` over `steps` frames and lifts.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release();
    }

    static std::vector<ToggleButton*> TogglesOn(const ArrangeTeamScreen& screen) {
        std::vector<ToggleButton*> on;
        for (const auto& t : screen.ToggleButtons())
            if (t && t->IsOn()) on.push_back(t.Get());
        return on;
    }

    gametest::ManagersRig managers;
    ConfigManager* config = nullptr;
    GUIManager* gui = nullptr;
};

} // namespace screentest
