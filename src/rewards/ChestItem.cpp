/*
 * Holds one reward, set by InitCoin or InitGift, and switches the chest between its closed, opened
 * and revealed looks. The Init methods choose the contents and show the button again but leave the
 * pictures alone; HideReward is what puts those away. Claim animates the matching picture and then
 * tells the owner through the callback.
 */
#include "rewards/ChestItem.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "ui/ZelButton.h"

// Filling the chest again replaces the amount and the callback and clears the claimed mark, so one
// object can serve several rounds.
void ChestItem::InitCoin(int value, std::function<void()> onClaim) {
    _rewardType = RewardType::Coin;
    _value = value;
    if (eng::Label* label = coinValue.Get()) label->text = Utils::ToFormatString(value);
    if (ZelButton* button = chestButton.Get()) button->Show(false);
    _claimed = false;
    _onClaim = std::move(onClaim);
}

void ChestItem::InitGift(std::function<void()> onClaim) {
    _rewardType = RewardType::Gift;
    // A gift has no amount, so the value of an earlier coin fill is cleared.
    _value = 0;
    if (ZelButton* button = chestButton.Get()) button->Show(false);
    _claimed = false;
    _onClaim = std::move(onClaim);
}

void ChestItem::Claim() {
    if (ZelButton* button = chestButton.Get()) button->Hide(false);
    eng::Transform* picture = nullptr;
    if (_rewardType == RewardType::Gift) {
        picture = giftIcon.Get();
    } else {
        picture = coin.Get();
    }
    if (picture) {
        picture->GetGameObject().SetActive(true);
        // An earlier pop-up tween still running on this picture would fight the new one over the
        // scale, so it is ended before the scale is reset to 0.
        eng::TweenManager::Kill(picture);
        picture->SetLocalScale(glm::vec3(0.0f));
        // Grows to full size on unscaled time, so the reward still appears while the game's time
        // scale is 0.
        eng::DoScale(*picture, 1.0f, kRevealTime).SetUnscaledTime();
    }
    // Set before the callback runs, so a handler that checks Claimed already counts this chest as
    // opened.
    _claimed = true;
    if (_onClaim) _onClaim();
}

// Undoes each change PeekReward makes: the button, the opacity and both pictures. The stored
// reward and the claimed mark are kept.
void ChestItem::HideReward() {
    if (ZelButton* button = chestButton.Get()) button->interactable = true;
    if (eng::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
    if (eng::Transform* t = coin.Get()) t->GetGameObject().SetActive(false);
    if (eng::Transform* t = giftIcon.Get()) t->GetGameObject().SetActive(false);
}

void ChestItem::PeekReward() {
    if (ZelButton* button = chestButton.Get()) button->interactable = false;
    if (eng::CanvasGroup* group = canvasGroup.Get()) group->alpha = kPeekAlpha;
    // Both pictures are set from the type, so one left over from an earlier fill is switched off.
    if (eng::Transform* t = coin.Get()) t->GetGameObject().SetActive(_rewardType == RewardType::Coin);
    if (eng::Transform* t = giftIcon.Get()) t->GetGameObject().SetActive(_rewardType == RewardType::Gift);
}
