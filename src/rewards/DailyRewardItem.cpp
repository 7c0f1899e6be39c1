/*
 * Runs one calendar day: an Init method sets its kind and callback, SetStatus decides whether it
 * can be claimed, and Claim pays, records the claim and then calls back. Claim does nothing until
 * SetStatus has made the day Claimable.
 */
#include "rewards/DailyRewardItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "game/GameManager.h"
#include "rewards/CoinFlight.h"
#include "rewards/GiftReward.h"
#include "ui/ZelButton.h"

void DailyRewardItem::InitCoin(int value, std::function<void()> onClaim) {
    type = RewardType::Coin;
    _onClaim = std::move(onClaim);
    _coinValue = value;
    UpdateVisual();
}

void DailyRewardItem::InitGift(std::function<void()> onClaim) {
    type = RewardType::Gift;
    _onClaim = std::move(onClaim);
    UpdateVisual();
}

void DailyRewardItem::SetStatus(Status status) {
    _status = status;
    if (ZelButton* b = button.Get()) b->interactable = status == Status::Claimable;
    if (eng::GameObject* o = claimable.Get()) o->SetActive(status == Status::Claimable);
    if (eng::GameObject* o = claimed.Get()) o->SetActive(status == Status::Claimed);
}

void DailyRewardItem::Claim() {
    // The button of any other day is not interactable; this also refuses a call from code.
    if (_status != Status::Claimable) return;
    GameManager* gm = Gm();
    // Leaving here keeps the day Claimable, so it can still be claimed later.
    if (!gm) return;
    if (type == RewardType::Gift)
        GiftReward::Grant();
    else
        CoinFlight::Credit(_coinValue, &GetTransform());
    // From here a second call, even one made inside _onClaim, fails the status check unless the
    // day is made Claimable again.
    SetStatus(Status::Claimed);
    UserData& user = gm->data.user;
    ++user.dailyRewardClaimedCount;
    user.lastDailyRewardClaimTime = DateTime::Now();
    // Runs last, so the callback already sees the raised claim count and the new claim time.
    if (_onClaim) _onClaim();
}

void DailyRewardItem::UpdateVisual() {
    if (eng::GameObject* o = coin.Get()) o->SetActive(type == RewardType::Coin);
    if (eng::GameObject* o = gift.Get()) o->SetActive(type == RewardType::Gift);
    if (eng::Label* l = coinVal.Get()) l->text = Utils::ToFormatString(_coinValue);
}
