/*
 * Opens the daily popup and feeds the button that popup's claim state and remaining time.
 */
#include "rewards/DailyRewardButton.h"

#include "rewards/PopupDailyReward.h"

void DailyRewardButton::OpenPopup() { PopupDailyReward::Show(); }

void DailyRewardButton::UpdateNotif() {
    ShowState(PopupDailyReward::IsClaimable(), "Claim", PopupDailyReward::GetRemainTime());
}
