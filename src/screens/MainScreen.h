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
};
