#pragma once
// The coins of a reward flying to the coin counter. Every reward of the game credits its
// coins at once (GameManager::AddMoney, so a claim is never lost to a closed popup or a
// frozen clock); this only shows them: a shower of coins from the control that paid,
// over every panel, to the coin counter of the current screen, which counts up as they land
// (MoneyClaimFx without crediting, MoneyTween).
namespace eng {
class Transform;
}
class MoneyClaimFx;

class CoinFlight {
public:
    // Name of the shower kept on the interface's notification layer (created on first use).
    static constexpr const char* kShowerName = "Reward Coin Flight";
    // At most this many coins fly for one reward; each one carries its share.
    static constexpr int kMaxCoins = 10;
    // Seconds of game time between two coins.
    static constexpr float kInterval = 0.05f;

    // Credits `coins` through GameManager::AddMoney and shows them flying from `from` to the
    // counter (Fly), the counter holding them back before the credit is announced. False,
    // crediting nothing, without a game manager.
    static bool Credit(int coins, eng::Transform* from, float delay = 0.0f);
    // Shows `coins` already credited flying from `from` (null: the middle of the screen) to
    // the current screen's coin counter, the first coin after `delay` seconds (the counter
    // holds them back from now on). Nothing flies for 0 coins, without the panel manager or
    // without a counter on the current screen. Returns the shower used, or null.
    static MoneyClaimFx* Fly(int coins, eng::Transform* from, float delay = 0.0f);
};
