/*
 * Keeps a reward kind and a coin amount in step with the pictures shown, so that a later claim
 * pays what the player sees. One of the two Init methods is called first; ClaimReward then
 * branches on the kind it stored.
 */
#include "rewards/TierReward.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "game/GameManager.h"
#include "rewards/GiftReward.h"

void TierReward::InitCoin(int coinValue) {
    _rewardType = RewardType::Coin;
    if (eng::GameObject* object = coin.Get()) object->SetActive(true);
    if (eng::GameObject* object = gift.Get()) object->SetActive(false);
    _coinValue = coinValue;
    if (eng::Label* label = valueLabel.Get()) label->text = Utils::ToFormatString(coinValue);
}

// The coin amount of an earlier InitCoin stays stored, but ClaimReward does not read it while the
// kind is Gift.
void TierReward::InitGift() {
    _rewardType = RewardType::Gift;
    if (eng::GameObject* object = coin.Get()) object->SetActive(false);
    if (eng::GameObject* object = gift.Get()) object->SetActive(true);
}

void TierReward::ClaimReward() {
    if (_rewardType == RewardType::Gift) {
        GiftReward::Grant();
        return;
    }
    if (GameManager* gm = Gm()) gm->AddMoney(_coinValue);
}
