#pragma once
// The lucky wheel's entry button: the countdown to the next free spin, then "Spin" and the dot.
#include "rewards/RewardEntryButton.h"

class LuckyWheelButton : public RewardEntryButton {
public:
    // Opens PopupLuckyWheel.
    void OpenPopup() override;

protected:
    void Refresh() override { UpdateTimer(); }

private:
    void UpdateTimer();
};
