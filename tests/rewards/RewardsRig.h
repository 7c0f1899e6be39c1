#pragma once
// The reward popups on the real interface, headless: the managers (event hub, the game's
// own configuration, a game manager with a fresh record that stays in this scene), the
// interface from its template with the leaderboard and the chest room, on a 1080 x 1920
// screen (one canvas unit is one pixel), a fixed device clock the test moves, and touches
// injected through eng::Input and World::Frame.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "content/ChestRoomTemplate.h"
#include "content/LeaderboardTemplate.h"
#include "content/PanelTemplates.h"
#include "content/RewardTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ConfigManager.h"
#include "game/DateTime.h"
#include "game/GameManager.h"
#include "game/ManagersTestSupport.h"
#include "ui/GUIManager.h"
#include "ui/ZelButton.h"

namespace rewardstest {

class RewardsRig : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    RewardsRig() {
        eng::Screen::SetSize(1080, 1920);
        eng::Input::Reset();
        eng::Input::simulateTouchWithMouse = false;
        eng::Random::InitState(5);
        eng::Time::SetFixedDeltaTime(0.02f);
        now = std::chrono::sys_days{std::chrono::year{2024} / 5 / 20} + std::chrono::hours{12};
        DateTime::SetClock([this] { return now; });
        EXPECT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
        PanelTemplates::RegisterAll();
        LeaderboardTemplate::Register();
        ChestRoomTemplate::Register();
        RewardTemplates::Register();
        config = &eng::GameObject::Create("ConfigManager").AddComponent<ConfigManager>();
        config->uiConfig.panelInstances = {LeaderboardTemplate::kPanel, ChestRoomTemplate::kPanel};
        gm = &eng::GameObject::Create("GameManager").AddComponent<GameManager>([](GameManager& g) {
            g.SetEnabled(false); // stays in this scene
        });
        gui =
            eng::TemplateRegistry::Find(PanelTemplates::kInterface)->Instantiate().GetComponent<GUIManager>();
        user().lastTimeLogOut = DateTime::Now();
        Frame();
    }
    ~RewardsRig() override {
        DateTime::SetClock({});
        eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
        eng::Input::Reset();
        eng::Time::SetTimeScale(1);
    }

    UserData& user() { return gm->data.user; }
    ExtraFeatureConfig& extra() { return config->gameCfg.extraFeatureConfig; }

    void Frame(int count = 1) { managers.Run(count, kFrame); }
    // Runs frames for `seconds` of real time.
    void Run(double seconds) { Frame(static_cast<int>(seconds / kFrame + 0.5)); }

    static glm::vec2 CentreOf(const eng::Component& element) {
        return eng::RectTransform::Of(element.GetGameObject())->GetScreenBounds().Center();
    }
    void Tap(glm::vec2 p) {
        eng::Input::InjectTouchDown(0, p);
        Frame();
        eng::Input::InjectTouchUp(0, p);
        Frame();
    }
    void Tap(const eng::Component& element) { Tap(CentreOf(element)); }
    static bool Shown(const ZelButton* button) {
        return button && button->GetGameObject().IsActiveInHierarchy();
    }

    std::chrono::system_clock::time_point now;
    gametest::ManagersRig managers;
    ConfigManager* config = nullptr;
    GameManager* gm = nullptr;
    GUIManager* gui = nullptr;
};

} // namespace rewardstest
