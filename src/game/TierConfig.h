#pragma once
// One leaderboard tier: its name and icon, the least score that belongs to it, and the
// reward paid when the player reaches it.
#include <string>

#include "game/RewardType.h"

struct TierConfig {
    // Shown followed by " Tier".
    std::string tierName;
    // The smallest score of this tier.
    int scoreRequire = 0;
    // Icon id of the tier.
    std::string icon;
    RewardType rewardType = RewardType::Coin;
    // Coins paid when rewardType is Coin.
    int coinRewardValue = 0;
};
