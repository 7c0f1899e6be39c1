#pragma once
// A countdown before an advertisement: "Ads in 3s", "Ads in 2s", ... once per second of game
// time, with a bar that drains over the count, then the caller's callback and the popup
// closes (one second after showing 0). Opening it again while it counts restarts the count
// from the new delay. This game shows no advertisements, so no flow of the game opens it;
// the gallery and the tests do. It cannot be closed by the back action.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Image;
class Label;
} // namespace eng

class PopupInterAdsNotif : public ConcretePanel<PopupInterAdsNotif, UiPanelType::PopupInterAdsNotif> {
public:
    // Set in the template: the bar whose fill amount drains, and the count.
    eng::Ref<eng::Image> fill;
    eng::Ref<eng::Label> timer;

    // The count's text: "Ads in {seconds}s".
    static std::string TimerText(int seconds);

    // Opens the popup counting down from `delay` seconds; `onClose` runs before it closes.
    static PopupInterAdsNotif* Show(std::function<void()> onClose, int delay);
    // The common appear step, then the count starts (unless isInited); a count still running
    // from an earlier opening is stopped.
    void OnAppear(std::function<void()> onClose, int delay);
    using UIPanel::OnAppear;

    void OnBack() override {}

private:
    eng::Routine Countdown(int delay);

    std::function<void()> _onClose;
    eng::RoutineHandle _countdown;
};
