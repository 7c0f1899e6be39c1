#pragma once
// One slot of the lucky wheel: a coin amount or the gift, with its picture and amount.
#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"
#include "game/RewardType.h"

namespace eng {
class GameObject;
class Label;
} // namespace eng

class WheelItem : public ZelBehaviour {
public:
    // Set in the template.
    eng::Ref<eng::GameObject> coin;
    eng::Ref<eng::GameObject> gift;
    eng::Ref<eng::Label> valueText;
    RewardType type = RewardType::Coin;

    void InitCoin(int val);
    void InitGift();
    // Pays the slot: its coins (flying to the counter from the slot), or one gift.
    void Claim();

    int Value() const { return _value; }

private:
    int _value = 0;
};
