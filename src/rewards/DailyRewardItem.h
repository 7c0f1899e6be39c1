#pragma once
// One day of the daily calendar: its picture (coins with their amount, or the gift), the
// mark of a claimed day, the highlight of the day that can be claimed now, and its button,
// which claims the day (bound in the template). The day's status is always set from the
// calendar's state by PopupDailyReward, never stored.
#include <functional>

#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"
#include "game/RewardType.h"

namespace eng {
class GameObject;
class Label;
} // namespace eng
class ZelButton;

class DailyRewardItem : public ZelBehaviour {
public:
    enum class Status : int { NotClaimable = 0, Claimable = 1, Claimed = 2 };

    // Set in the template.
    eng::Ref<ZelButton> button;
    eng::Ref<eng::GameObject> coin;
    eng::Ref<eng::GameObject> gift;
    eng::Ref<eng::GameObject> claimed;
    eng::Ref<eng::GameObject> claimable;
    eng::Ref<eng::Label> coinVal;
    RewardType type = RewardType::Coin;

    // A coin day worth `value` coins; `onClaim` runs after each claim.
    void InitCoin(int value, std::function<void()> onClaim);
    // The gift day (worth one gift, GiftReward); `onClaim` runs after each claim.
    void InitGift(std::function<void()> onClaim);
    // Shows the status: the button is interactable, and the highlight shown, only while
    // Claimable; the claimed mark only when Claimed.
    void SetStatus(Status status);
    // Claims the day, only while it is Claimable: a coin day credits its coins (flying to the
    // counter), the gift day grants a gift; either way the day shows Claimed, the calendar
    // counts the claim and stamps it with the local time, then onClaim runs.
    void Claim();

    Status GetStatus() const { return _status; }
    int CoinValue() const { return _coinValue; }

private:
    void UpdateVisual();

    std::function<void()> _onClaim;
    int _coinValue = 0;
    Status _status = Status::NotClaimable;
};
