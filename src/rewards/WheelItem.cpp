/*
 * Sets up one slot as coins or as a gift and pays it out by the kind stored at that time. A slot
 * can be set up again, so each Init method switches both pictures and the amount label.
 */
#include "rewards/WheelItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "rewards/CoinFlight.h"
#include "rewards/GiftReward.h"

void WheelItem::InitCoin(int val) {
    type = RewardType::Coin;
    _value = val;
    if (eng::GameObject* o = coin.Get()) o->SetActive(true);
    if (eng::GameObject* o = gift.Get()) o->SetActive(false);
    if (eng::Label* l = valueText.Get()) {
        // InitGift hides the label's whole object, so a slot that turns from gift to coins has to
        // show it again.
        l->GetGameObject().SetActive(true);
        l->text = Utils::ToFormatString(val);
    }
}

void WheelItem::InitGift() {
    type = RewardType::Gift;
    if (eng::GameObject* o = coin.Get()) o->SetActive(false);
    if (eng::GameObject* o = gift.Get()) o->SetActive(true);
    // The gift slot shows its picture alone.
    if (eng::Label* l = valueText.Get()) l->GetGameObject().SetActive(false);
}

void WheelItem::Claim() {
    if (type == RewardType::Gift)
        GiftReward::Grant();
    else
        CoinFlight::Credit(_value, &GetTransform());
}
