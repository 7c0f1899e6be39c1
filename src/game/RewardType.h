#pragma once
// What a reward grants: coins, or a gift. Shared by the daily calendar, the lucky wheel and
// the leaderboard tiers.
enum class RewardType : int {
    Coin = 0,
    Gift = 1,
};
