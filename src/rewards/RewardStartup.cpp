#include "rewards/RewardStartup.h"

#include "rewards/PopupDailyReward.h"
#include "rewards/PopupOfflineReward.h"
#include "ui/GUIManager.h"

void RewardStartup::QueuePopups() {
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    // The absence is measured now, before anything of this run stamps a new log-out time.
    const bool offlineDue = PopupOfflineReward::IsDue();
    gui->AddPopupQueue([offlineDue] {
        if (offlineDue) PopupOfflineReward::Show();
    });
    gui->AddPopupQueue([] {
        if (PopupDailyReward::IsClaimable()) PopupDailyReward::Show();
    });
}
