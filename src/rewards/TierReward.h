#pragma once
// The reward of a leaderboard tier as the leaderboard shows it: a coin amount or a gift,
// and paying it out when the tier is reached.
#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"
#include "game/RewardType.h"

namespace eng {
class GameObject;
class Label;
} // namespace eng

class TierReward : public ZelBehaviour {
public:
    // Set in the template: the coin picture with its amount, and the gift picture.
    eng::Ref<eng::GameObject> coin;
    eng::Ref<eng::GameObject> gift;
    eng::Ref<eng::Label> valueLabel;

    // Shows `coinValue` coins.
    void InitCoin(int coinValue);
    // Shows a gift.
    void InitGift();
    // Pays what is shown: the coins, or a gift (GiftReward::Grant).
    void ClaimReward();

    RewardType Type() const { return _rewardType; }
    int CoinValue() const { return _coinValue; }

private:
    RewardType _rewardType = RewardType::Coin;
    int _coinValue = 0;
};
