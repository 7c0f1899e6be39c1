#pragma once
// The offline reward: a fixed 1,000 coins (2,000 with the bonus claim), whatever the time
// away, paid once per opening. It is offered at start-up when the last log-out lies at
// least offlineRewardMinAwayTime seconds back (RewardStartup), so once per absence: the
// log-out stamp only moves at the next log-out.
#include "engine/core/Object.h"
#include "game/DateTime.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Label;
}

class PopupOfflineReward : public ConcretePanel<PopupOfflineReward, UiPanelType::PopupOfflineReward> {
public:
    static constexpr int kReward = 1000;
    static constexpr int kBonusFactor = 2;

    // Set in the template.
    eng::Ref<eng::Label> rewardTxt;

    // Whether the reward is due for an absence from `lastLogOut` to `now`: at least
    // `minAwaySeconds` (a clock set back is no absence).
    static bool IsDue(const DateTime& now, const DateTime& lastLogOut, int minAwaySeconds);
    // IsDue for the player record, the local clock and the configuration.
    static bool IsDue();

    // Bound to the claim controls: the first claim of an opening pays and closes the popup;
    // any later one does nothing.
    void Claim();
    void ClaimAds();

    bool Claimed() const { return _claimed; }

    void OnAppear() override;
    void OnDisappear() override;

private:
    void Init();
    void Pay(int coins);

    int _reward = 0;
    bool _claimed = false;
};
