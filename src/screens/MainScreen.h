#pragma once
// The title screen: the game's name over the battlefield, a big start control and a settings
// control. The panel manager's back navigation opens it (GoBackLastScreen, from the
// arrange-team screen's home control or the back action); the back action on it asks before
// quitting.
//
// Start needs a network connection (GameManager::NetworkAvailable); without one the
// no-internet notice opens and this stays the current screen. With one, a field that holds
// both teams goes straight into their battle (the play screen); a field with an empty side
// opens the arrange-team screen instead, since a battle with nobody to fight could never end.
//
// While it is open the camera slowly circles the field (on real time); leaving it puts the
// camera back where the arrange-team screen had framed both zones.
#include <glm/gtc/quaternion.hpp>

#include "ui/ConcretePanel.h"

class MainScreen : public ConcretePanel<MainScreen, UiPanelType::MainScreen> {
public:
    // The common appear step (unless isInited).
    void OnAppear() override;

    // Bound to the start control (see the top of this file).
    void StartGame();
    // Bound to the settings control: the settings popup opens over this screen.
    void ShowSetting();
    // Asks before quitting (PopupQuit).
    void OnBack() override;
    void OnDisappear() override;
    void Update() override;

    // How fast the camera circles the field, in degrees a second.
    static constexpr float kCircleDegreesPerSecond = 6.0f;

private:
    // The camera back to the turn it had when this screen opened.
    void StopCircling();
    bool _circling = false;
    glm::quat _pivotRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
