#pragma once
// The online gift: coins after onlineRewardInterval seconds of game time (the clock that
// stops while the time scale is 0) since the last claim, or since the application started
// (GameManager::lastClaimOnlineGiftTime). The popup shows the countdown, and switches with
// an animation to the claim controls when it runs out while open; a normal claim pays
// onlineRewardValue, the bonus claim three times as much; both restart the wait and close.
//
// Nothing is saved here, and the wait is not part of the record: a new run starts a new wait.
#include "engine/core/Object.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Label;
class Transform;
} // namespace eng
class EventGlobalManager;

class PopupOnlineReward : public ConcretePanel<PopupOnlineReward, UiPanelType::PopupOnlineReward> {
public:
    static constexpr int kBonusFactor = 3;
    // Seconds of each half of the switch between the two groups.
    static constexpr float kSwitchTime = 0.3f;

    // Set in the template: the group of the claim controls, the countdown's group, the
    // countdown and the gift's amount.
    eng::Ref<eng::Transform> claimableRoot;
    eng::Ref<eng::Transform> notClaimableRoot;
    eng::Ref<eng::Label> timer;
    eng::Ref<eng::Label> rewardValueTxt;

    // Seconds until the gift: last claim - game clock + interval, in single precision,
    // rounded half to even; below 0 once the gift is available.
    static int GetRemainTime();

    // Bound to the claim controls (inside claimableRoot): credit, restart the wait, close.
    void Claim();
    void ClaimAds();

    bool IsClaimableShown() const { return _claimable; }
    int RewardValue() const { return _rewardValue; }

    void OnAppear() override;
    void OnDisappear() override;

protected:
    void RegisterEvent() override;
    void UnregisterEvent() override;

private:
    void Init();
    void ShowGift(bool isInit);
    void HideGift(bool isInit);
    // Swaps the groups: `from` shrinks away (unless instant), then `to` grows from 0.
    void Switch(eng::Transform* from, eng::Transform* to, bool instant);
    void UpdateTimer();
    void ResetGiftTimer();
    void Pay(int coins);

    int _rewardValue = 0;
    bool _claimable = false;
    // Set by the first claim of an opening, so a second tap before the popup is gone pays
    // nothing and does not restart the wait again.
    bool _claimed = false;
    eng::Ref<EventGlobalManager> _hub;
};
