/*
 * Decides whether an absence was long enough and pays its reward at most once per opening. Init
 * loads the amount and clears the claimed flag, and both claim controls then end in Pay, which
 * credits the coins before closing the popup.
 */
#include "rewards/PopupOfflineReward.h"

#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "rewards/CoinFlight.h"

bool PopupOfflineReward::IsDue(const DateTime& now, const DateTime& lastLogOut, int minAwaySeconds) {
    // Cut to whole seconds: with a minimum of 60, an absence of 59.9 seconds counts as 59 and is
    // not due.
    const std::int64_t away = (now - lastLogOut).count() / DateTime::TicksPerSecond;
    return away >= 0 && away >= minAwaySeconds;
}

bool PopupOfflineReward::IsDue() {
    const GameManager* gm = GameManager::Instance();
    const ConfigAssets* assets = ConfigManager::Assets();
    return gm && assets &&
           IsDue(DateTime::Now(), gm->data.user.lastTimeLogOut,
                 assets->gameCfg.extraFeatureConfig.offlineRewardMinAwayTime);
}

void PopupOfflineReward::Claim() { Pay(_reward); }

void PopupOfflineReward::ClaimAds() { Pay(_reward * kBonusFactor); }

void PopupOfflineReward::Pay(int coins) {
    if (_claimed) return;
    // Set before the credit, so a second tap returns above.
    _claimed = true;
    CoinFlight::Credit(coins, rewardTxt ? &rewardTxt->GetTransform() : nullptr);
    Close();
}

void PopupOfflineReward::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    Init();
}

void PopupOfflineReward::OnDisappear() { ConcretePanel::OnDisappear(); }

void PopupOfflineReward::Init() {
    _reward = kReward;
    _claimed = false;
    if (eng::Label* l = rewardTxt.Get()) l->text = Utils::ToFormatString(kReward);
}
