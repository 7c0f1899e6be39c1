#pragma once
// Tuning of the reward features and of the leaderboard: timers, coin amounts, tiers, the
// generated names and the rank-to-score ladder.
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/TierConfig.h"

class ConfigLoader;

class ExtraFeatureConfig {
public:
    // The least number of entries each feature reads; a shorter list is a configuration error.
    static constexpr int MinDailyRewardCoinValues = 6; // the six coin days of the calendar
    static constexpr int MinLuckyWheelCoinValues = 7;  // one per coin slot of the wheel
    static constexpr int MinChestRoomCoinValues = 8;   // one per chest
    static constexpr int MinTierConfigs = 1;
    static constexpr int MinRankToScoreKeys = 2; // the tail line needs two keys

    // Seconds of game time between two online gifts, counted from the last claim.
    int onlineRewardInterval = 0;
    // Coins paid by one online gift.
    int onlineRewardValue = 0;
    // Seconds between two free spins of the lucky wheel, counted from the last free spin.
    int freeSpinInterval = 0;
    // Coin amounts the wheel's coin slots draw from.
    std::vector<int> luckyWheelCoinRewardValues;
    // Coin amounts the chests draw from.
    std::vector<int> chestRoomCoinRewardValues;
    // Coins of each day of the daily calendar, by day index (entry 0 is day 1).
    std::vector<int> dailyRewardCoinRewardValues;
    // Coins one gift is worth (the calendar's gift day, the wheel's gift slot, a gift chest).
    int giftRewardValue = 0;
    // Seconds the player must have been away (since the last log-out) before the offline
    // reward is offered at start-up.
    int offlineRewardMinAwayTime = 0;
    // Text of the names asset: a JSON object whose member "names" is an array of strings.
    std::string nameList;
    // Leaderboard tiers, in any order.
    std::vector<TierConfig> tierConfigs;
    // Leaderboard curve from rank (time axis) to score (value axis); piecewise linear.
    eng::AnimationCurve rankToScoreCurve;
    // Seconds away before the leaderboard standing starts to drop.
    int minDecreaseRankOfflineTime = 0;
    // Seconds per step of the standing decay (positive).
    int decreaseRankTimeInterval = 0;
    // Score offset added per decay step.
    int decreaseRankScoreOffset = 0;
    // Leaderboard points of a finished battle: the base, plus this much per fighter defeated
    // (of either side), so a bigger battle is worth more.
    int levelScoreBase = 0;
    int levelScorePerDefeat = 0;
    // The chance (0 to 1) that a finished battle drops a chest-room key.
    float keyDropChance = 0;

    // The rank at which the curve's tail line, raised by scoreOffset, reaches a score of 0:
    // (-b - scoreOffset) / a.
    float GetMaxRankAtZeroScore(int scoreOffset) const;

    // The editor's validation step: makes rankToScoreCurve piecewise linear and computes the
    // tail line (a, b) through its two keys of largest rank. False, changing nothing, when
    // the curve has fewer than two keys or those keys share a rank.
    bool OnValidate();

    // The stored tail line: score = TailSlope() * rank + TailIntercept().
    float TailSlope() const { return _a; }
    float TailIntercept() const { return _b; }

private:
    friend class ConfigLoader;

    // Stored with the asset; no part of the game reads it.
    std::string _tierConfigPath;
    // Tail line of the curve, computed by OnValidate and stored with the asset.
    float _a = 0;
    float _b = 0;
};
