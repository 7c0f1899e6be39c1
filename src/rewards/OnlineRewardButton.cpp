/*
 * Turns the online gift's remaining time into the button's state; zero seconds still counts as
 * waiting.
 */
#include "rewards/OnlineRewardButton.h"

#include "rewards/PopupOnlineReward.h"

void OnlineRewardButton::OpenPopup() { PopupOnlineReward::Show(); }

void OnlineRewardButton::UpdateTimer() {
    const int remain = PopupOnlineReward::GetRemainTime();
    ShowState(remain < 0, "Claim", remain);
}
