#include "rewards/RewardStartup.h"

#include "rewards/PopupDailyReward.h"
#include "rewards/PopupOfflineReward.h"
#include "ui/GUIManager.h"

void RewardStartup::QueuePopups() {
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    // The absence is measured now, before anything of this run stamps a new log-out time.
    if (PopupOfflineReward::IsDue()) gui->AddPopupQueue([] { PopupOfflineReward::Show(); });
    gui->AddPopupQueue([] {
        if (PopupDailyReward::IsClaimable() && PopupDailyReward::Show()) return;
        // NOTE: an action that opens nothing must pass the turn on, or the queue would wait
        // for a popup to close that never opened.
        if (GUIManager* manager = GUIManager::Instance()) manager->CheckPopupQueue();
    });
}
