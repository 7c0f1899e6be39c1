#pragma once
// The online gift's entry button: the countdown to the gift, then "Claim" and the dot.
#include "rewards/RewardEntryButton.h"

class OnlineRewardButton : public RewardEntryButton {
public:
    // Opens PopupOnlineReward.
    void OpenPopup() override;

protected:
    void Refresh() override { UpdateTimer(); }

private:
    void UpdateTimer();
};
