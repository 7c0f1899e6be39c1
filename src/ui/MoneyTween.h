#pragma once
// A coin-balance label that counts up to the new balance whenever money is gained: each
// successful money change starts a 0.2 s linear count from the value shown to the balance;
// a refused purchase stops a running count where it is. It listens to the event hub's
// OnMoneyChange exactly while enabled, and shows the balance at once when enabled. Coins
// credited but still flying to the counter (MoneyClaimFx::CoinsOnTheWay) are left out until
// they land, so the count follows the coins.
#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class Label;
}

class EventGlobalManager;

class MoneyTween : public ZelBehaviour {
public:
    // Seconds one count takes.
    static constexpr float kCountTime = 0.2f;

    // The label showing the balance (set by the template).
    eng::Ref<eng::Label> moneyText;

    // The value the label shows now.
    int CurrentMoney() const { return _currentMoney; }

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Listener of OnMoneyChange.
    void UpdateMoney(bool success);
    // Listener of MoneyClaimFx::OnCoinsLanded.
    void CoinsLanded();
    void UpdateMoneyText(int money);

    int _currentMoney = 0;
    eng::Ref<EventGlobalManager> _hub;
};
