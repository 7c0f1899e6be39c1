#pragma once
// A short message that closes itself after a few seconds of game time (so it waits while the
// game's time stands still). Opening it again replaces the message and restarts the wait.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Label;
}

class PopupNotification : public ConcretePanel<PopupNotification, UiPanelType::PopupNotification> {
public:
    // Set in the template.
    eng::Ref<eng::Label> txtMessage;

    // Opens the popup with `message` and closes it after `duration` seconds of game time
    // (at once, in the next frame, for a duration of 0 or less).
    static PopupNotification* Show(const std::string& message, float duration);

    // The common appear step (every time), the message, and the timed close.
    void OnAppear(const std::string& message, float duration);
    using UIPanel::OnAppear;

private:
    eng::RoutineHandle _closing;
};
