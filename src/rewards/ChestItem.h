#pragma once
// One chest of the chest room. Closed it is clickable; opening it (Claim) hides its button,
// pops up what it held (coins with their amount, or a gift) and runs the room's handler.
// When the keys run out the room reveals the closed chests (PeekReward: dimmed, contents
// shown, not clickable) and closes them again when keys are back (HideReward).
#include <functional>

#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class CanvasGroup;
class Image;
class Label;
class Transform;
} // namespace eng
class ZelButton;

class ChestItem : public ZelBehaviour {
public:
    enum class RewardType : int { Coin = 0, Gift = 1 };

    // Seconds the reward picture takes to pop up.
    static constexpr float kRevealTime = 0.3f;
    // The opacity of a revealed chest.
    static constexpr float kPeekAlpha = 0.5f;

    // Set in the template.
    eng::Ref<ZelButton> chestButton;
    eng::Ref<eng::Transform> coin;
    eng::Ref<eng::Label> coinValue;
    // The gift picture.
    eng::Ref<eng::Transform> giftIcon;
    eng::Ref<eng::CanvasGroup> canvasGroup;

    // Fills the chest with `value` coins; `onClaim` runs once it is opened.
    void InitCoin(int value, std::function<void()> onClaim);
    // Fills the chest with a gift.
    void InitGift(std::function<void()> onClaim);
    // Bound to the chest's button: opens it.
    void Claim();
    // The closed, clickable look.
    void HideReward();
    // The revealed look: dimmed, contents shown, not clickable.
    void PeekReward();

    bool Claimed() const { return _claimed; }
    RewardType Type() const { return _rewardType; }
    int Value() const { return _value; }

private:
    bool _claimed = false;
    std::function<void()> _onClaim;
    RewardType _rewardType = RewardType::Coin;
    int _value = 0;
};
