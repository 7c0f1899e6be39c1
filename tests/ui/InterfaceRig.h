#pragma once
// The game's interface as the Splash scene holds it, headless, for the tests of the panel
// manager, the animations and the widgets: the managers (event hub, configuration, a game
// manager with a fresh record that stays in this scene), the interface from its template on
// a 1080 x 1920 screen (one canvas unit is one pixel), and pointer helpers that go through
// eng::Input and World::Frame like real touches.
//
// Panels the UI configuration lists: the demo panels, plus plain test panels "Test.<id>"
// (DemoPanel looks, no animation) for MainScreen, PlayScreen, ArrangeTeamScreen,
// PopupSetting and PopupRate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/PanelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "game/ManagersTestSupport.h"
#include "ui/AudioAssistant.h"
#include "ui/DemoPanel.h"
#include "ui/GUIManager.h"

namespace uitest {

inline const std::vector<UiPanelType>& TestPanelIds() {
    static const std::vector<UiPanelType> ids = {UiPanelType::MainScreen, UiPanelType::PlayScreen,
                                                 UiPanelType::ArrangeTeamScreen, UiPanelType::PopupSetting,
                                                 UiPanelType::PopupRate};
    return ids;
}

inline std::string TestTemplateName(UiPanelType id) { return "Test." + std::string(UiPanelTypeName(id)); }

class InterfaceRig : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    InterfaceRig() {
        eng::Screen::SetSize(1080, 1920);
        eng::Input::Reset();
        eng::Input::simulateTouchWithMouse = false;
        eng::Time::SetFixedDeltaTime(0.02f);
        AudioAssistant::MixBuffer.clear();

        PanelTemplates::RegisterAll();
        std::vector<std::string> panels = {"DemoPopup", "DemoBottomPopup", "DemoSidePopup", "ScreenDemoShop"};
        for (UiPanelType id : TestPanelIds()) {
            eng::TemplateRegistry::Register(
                TestTemplateName(id),
                [id](eng::GameObject& root) { PanelTemplates::BuildDemoPanel(root, id); }, id);
            panels.push_back(TestTemplateName(id));
        }
        config = &eng::GameObject::Create("ConfigManager").AddComponent<ConfigManager>();
        config->uiConfig.panelInstances = panels;
        gm = &eng::GameObject::Create("GameManager").AddComponent<GameManager>([](GameManager& g) {
            g.SetEnabled(false); // stays in this scene
        });
        gui =
            eng::TemplateRegistry::Find(PanelTemplates::kInterface)->Instantiate().GetComponent<GUIManager>();
        Frame();
    }
    ~InterfaceRig() override {
        eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
        eng::Input::Reset();
        eng::Time::SetTimeScale(1);
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) managers.world.Frame(kFrame);
    }
    // Runs frames for `seconds` of real time.
    void Run(double seconds) { Frame(static_cast<int>(seconds / kFrame + 0.5)); }

    // Screen point of a canvas point given from the canvas centre.
    static glm::vec2 At(glm::vec2 fromCentre) { return glm::vec2(540, 960) + fromCentre; }
    // Screen point at the centre of an element.
    static glm::vec2 CentreOf(const eng::Transform& element) {
        return element.GetGameObject().GetComponent<eng::RectTransform>()->GetScreenBounds().Center();
    }
    void Down(glm::vec2 p) {
        eng::Input::InjectTouchDown(0, p);
        Frame();
    }
    void Move(glm::vec2 p) {
        eng::Input::InjectTouchMove(0, p);
        Frame();
    }
    void Up(glm::vec2 p) {
        eng::Input::InjectTouchUp(0, p);
        Frame();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }

    static bool Played(TypeSound sound) {
        return std::find(AudioAssistant::MixBuffer.begin(), AudioAssistant::MixBuffer.end(), sound) !=
               AudioAssistant::MixBuffer.end();
    }
    static eng::Transform& Child(UIPanel& panel, const char* path) {
        eng::Transform* found = panel.GetTransform().Find(path);
        EXPECT_TRUE(found) << path;
        return found ? *found : panel.GetTransform();
    }

    gametest::ManagersRig managers;
    ConfigManager* config = nullptr;
    GameManager* gm = nullptr;
    GUIManager* gui = nullptr;
};

} // namespace uitest
