/*
 * Opens the wheel popup and shows the wait; only a negative remaining time means a spin is ready.
 */
#include "rewards/LuckyWheelButton.h"

#include "rewards/PopupLuckyWheel.h"

void LuckyWheelButton::OpenPopup() { PopupLuckyWheel::Show(); }

void LuckyWheelButton::UpdateTimer() {
    const int remain = PopupLuckyWheel::GetRemainTime();
    ShowState(remain < 0, "Spin", remain);
}
