/*
 * Runs a countdown as a routine that updates the label each second while a tween drains the bar,
 * then calls back and closes.
 */
#include "popups/PopupInterAdsNotif.h"

#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTweens.h"
#include "foundation/Yielders.h"

std::string PopupInterAdsNotif::TimerText(int seconds) { return "Ads in " + std::to_string(seconds) + "s"; }

PopupInterAdsNotif* PopupInterAdsNotif::Show(std::function<void()> onClose, int delay) {
    PopupInterAdsNotif* popup = Open();
    if (popup) popup->OnAppear(std::move(onClose), delay);
    return popup;
}

void PopupInterAdsNotif::OnAppear(std::function<void()> onClose, int delay) {
    if (isInited) return;
    UIPanel::OnAppear();
    _onClose = std::move(onClose);
    // Both counts would share _onClose, so an old one left running could fire the new callback
    // early.
    StopRoutine(_countdown);
    _countdown = StartRoutine(Countdown(delay));
}

eng::Routine PopupInterAdsNotif::Countdown(int delay) {
    int remaining = delay;
    if (eng::Image* bar = fill.Get()) {
        // A tween left from an earlier count would fight the new one over fillAmount.
        eng::TweenManager::Kill(bar);
        bar->fillAmount = 1;
        eng::DoFillAmount(*bar, 0, static_cast<float>(delay > 0 ? delay : 0))
            .SetEase(eng::EasingType::Linear);
    }
    for (;;) {
        // A delay of 2 shows 2, 1 and 0, then ends after three waits; a negative delay ends at
        // once, without text.
        if (remaining < 0) {
            std::function<void()> onClose = std::exchange(_onClose, nullptr);
            if (onClose) onClose();
            Close();
            co_return;
        }
        if (eng::Label* label = timer.Get()) label->text = TimerText(remaining);
        co_await Yielders::Get(1);
        --remaining;
    }
}
