#pragma once
// The game's tuning: the unit types and the reward and leaderboard features.
#include "game/ExtraFeatureConfig.h"
#include "game/UnitConfigGroup.h"

struct GameConfig {
    UnitConfigGroup unitConfigGroup;
    ExtraFeatureConfig extraFeatureConfig;
    // Kept with the asset; no part of the game reads it.
    int maxOfflineRemindMinute = 720;
    // Battles played to their result before the rate popup asks (on the way back from one).
    int rateAfterBattles = 3;
};
