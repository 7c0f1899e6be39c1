#pragma once
// The player's progress, coins and reward timers, part of the stored player record
// (GameData::UserData).
#include <optional>
#include <string>

#include "game/DateTime.h"

class UserData {
public:
    static constexpr int MaxKeyCount = 3;

    // A fresh record: lastTimeLogOut is now, the reward times are the minimum date-time.
    UserData();

    // Time of the last log-out save.
    DateTime lastTimeLogOut;
    // Kept in the record; nothing changes it.
    int level = 1;
    // Coin balance; changed only through GameManager::AddMoney and SpendMoney.
    int money = 0;
    // Leaderboard score.
    int score = 0;
    // The player's name on the leaderboard; none is stored as null.
    std::optional<std::string> name = "Player";
    // Spins counted toward the lucky wheel's milestones.
    int luckyWheelProgress = 0;
    // Set once the player answered the consent popup.
    bool isConsentUpdated = false;
    // Time of the last free spin; the minimum value means never.
    DateTime lastFreeSpinTime;
    // Number of daily-calendar days claimed.
    int dailyRewardClaimedCount = 0;
    // Time of the last daily claim; the minimum value means never.
    DateTime lastDailyRewardClaimTime;
    // Set once the player confirmed the rate popup.
    bool rated = false;
    // Accumulated leaderboard decay offset, only ever increased.
    int totalScoreOffset = 0;
    // Kept in the record; nothing changes it.
    int sessionPlayed = 0;

    // Keys for the chest room, always between 0 and MaxKeyCount.
    int KeyCount() const { return _keyCount; }
    // Stores `value` clamped to 0..MaxKeyCount.
    void KeyCount(int value);

private:
    int _keyCount = 0;
};
