#pragma once
// Asked when the player presses back on the main screen: quit the game, or stay. The back
// action again (or "NO") closes it and the game goes on.
#include "ui/ConcretePanel.h"

class PopupQuit : public ConcretePanel<PopupQuit, UiPanelType::PopupQuit> {
public:
    static constexpr const char* kQuestion = "Quit the game?";

    // Run by "YES": the game ends after this frame (the record is saved on the way out).
    void QuitGame();
    // Run by "NO".
    void Stay();
};
