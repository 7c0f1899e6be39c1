#pragma once
// The daily calendar's entry button: its dot and "Claim" while a day can be claimed, else the time to local
// midnight.
#include "rewards/RewardEntryButton.h"

class DailyRewardButton : public RewardEntryButton {
public:
    // Opens PopupDailyReward.
    void OpenPopup() override;

protected:
    void Refresh() override { UpdateNotif(); }

private:
    void UpdateNotif();
};
