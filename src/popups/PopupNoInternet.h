#pragma once
// The notice the main screen shows when a battle is started without a network connection.
// It closes itself after 3 seconds of game time; its text is in the template.
#include "engine/core/Routine.h"
#include "ui/ConcretePanel.h"

class PopupNoInternet : public ConcretePanel<PopupNoInternet, UiPanelType::PopupNoInternet> {
public:
    static constexpr float kShowSeconds = 3.0f;

    // The common appear step (every time) and the timed close.
    void OnAppear() override;

private:
    eng::RoutineHandle _closing;
};
