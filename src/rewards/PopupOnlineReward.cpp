/*
 * Runs the wait for the online gift and pays it. Opening the popup shows one of two groups
 * according to the time left; while the countdown group shows, each tick of the event hub rereads
 * that time and switches over once it is negative. Either claim goes through Pay, which credits
 * the coins, restarts the wait and closes. The last claim time lives in GameManager, so the wait
 * goes on while the popup is closed.
 */
#include "rewards/PopupOnlineReward.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "rewards/CoinFlight.h"

int PopupOnlineReward::GetRemainTime() {
    const GameManager* gm = GameManager::Instance();
    const ConfigAssets* assets = ConfigManager::Assets();
    // Callers take only a negative value as available, so 0 keeps the gift locked.
    if (!gm || !assets) return 0;
    // With a last claim at 100, an interval of 300 and the clock at 250, x is 150.
    const float x = gm->lastClaimOnlineGiftTime - eng::Time::GetTime() +
                    static_cast<float>(assets->gameCfg.extraFeatureConfig.onlineRewardInterval);
    // Round half to even (the default rounding mode of nearbyint).
    return static_cast<int>(std::nearbyint(x));
}

void PopupOnlineReward::Claim() { Pay(_rewardValue); }

void PopupOnlineReward::ClaimAds() { Pay(_rewardValue * kBonusFactor); }

void PopupOnlineReward::Pay(int coins) {
    if (_claimed) return;
    _claimed = true;
    eng::Transform* from = claimableRoot.Get();
    CoinFlight::Credit(coins, from);
    ResetGiftTimer();
    Close();
}

void PopupOnlineReward::ResetGiftTimer() {
    if (GameManager* gm = Gm()) gm->lastClaimOnlineGiftTime = eng::Time::GetTime();
}

void PopupOnlineReward::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    Init();
}

void PopupOnlineReward::OnDisappear() { ConcretePanel::OnDisappear(); }

void PopupOnlineReward::RegisterEvent() {
    if (EventGlobalManager* hub = Evm()) {
        // Kept so that UnregisterEvent removes the listener from the same hub it was added to.
        _hub = hub;
        hub->OnEverySecondTick.AddListener(this, &PopupOnlineReward::UpdateTimer);
    }
}

void PopupOnlineReward::UnregisterEvent() {
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnEverySecondTick.RemoveListener(this, &PopupOnlineReward::UpdateTimer);
}

void PopupOnlineReward::Init() {
    _claimed = false;
    const ConfigManager* cfg = Cfg();
    _rewardValue = cfg ? cfg->gameCfg.extraFeatureConfig.onlineRewardValue : 0;
    if (eng::Label* l = rewardValueTxt.Get()) l->text = Utils::ToFormatString(_rewardValue);
    // Rounding matters here: x = -0.5 gives 0 and still waits, while x = -0.6 gives -1 and shows
    // the gift.
    if (GetRemainTime() < 0)
        ShowGift(true);
    else
        HideGift(true);
    // Fills the countdown at once instead of leaving it to the first tick.
    UpdateTimer();
}

void PopupOnlineReward::ShowGift(bool isInit) {
    // Set before the animation starts, so later ticks return early in UpdateTimer and do not
    // restart it.
    _claimable = true;
    Switch(notClaimableRoot.Get(), claimableRoot.Get(), isInit);
}

void PopupOnlineReward::HideGift(bool isInit) {
    _claimable = false;
    Switch(claimableRoot.Get(), notClaimableRoot.Get(), isInit);
}

void PopupOnlineReward::Switch(eng::Transform* from, eng::Transform* to, bool instant) {
    if (from) eng::TweenManager::Kill(from);
    if (to) eng::TweenManager::Kill(to);
    // The lambda may run after the shrink, so it holds references and checks them again instead of
    // keeping raw pointers.
    eng::Ref<eng::Transform> fromRef(from), toRef(to);
    auto appear = [fromRef, toRef] {
        if (eng::Transform* f = fromRef.Get()) f->GetGameObject().SetActive(false);
        eng::Transform* t = toRef.Get();
        if (!t) return;
        t->GetGameObject().SetActive(true);
        t->SetLocalScale(glm::vec3(0.0f));
        eng::DoScale(*t, 1.0f, kSwitchTime).SetUnscaledTime();
    };
    if (instant || !from) {
        appear();
        return;
    }
    from->GetGameObject().SetActive(true);
    if (to) to->GetGameObject().SetActive(false);
    // A tween killed above may have left the group part-way, so the shrink starts from full size.
    from->SetLocalScale(glm::vec3(1.0f));
    eng::DoScale(*from, 0.0f, kSwitchTime).SetUnscaledTime().OnComplete(appear);
}

void PopupOnlineReward::UpdateTimer() {
    if (_claimable) return;
    const int remain = GetRemainTime();
    if (remain < 0)
        ShowGift(false);
    else if (eng::Label* l = timer.Get())
        l->text = Utils::ToTimeFormatCompact(remain);
}
