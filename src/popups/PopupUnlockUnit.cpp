/*
 * Show stores the unit type and the callback, and Refresh turns them into either an offer or a
 * notice of missing coins. Buy leaves the payment to UnitUnlocks and acts on its answer: too few
 * coins redraws the popup, anything else closes it and runs the callback. Cancel drops the
 * callback before closing, so it runs only by way of Buy.
 */
#include "popups/PopupUnlockUnit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "game/GameManager.h"
#include "game/UnitConfig.h"
#include "game/UnitUnlocks.h"
#include "ui/SpriteLibrary.h"
#include "ui/ZelButton.h"

namespace {
std::string Upper(std::string text) {
    // Changes only a to z; other bytes, including those of multi-byte UTF-8 characters, stay as
    // they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
} // namespace

PopupUnlockUnit* PopupUnlockUnit::Show(const UnitConfig& type, std::function<void()> onBought) {
    PopupUnlockUnit* popup = ConcretePanel::Show();
    if (!popup) return nullptr;
    // Only the address is kept, so the popup reads name, price and icon from the caller's object
    // later on. Type and callback are set after the popup is open and before Refresh, which does
    // nothing without a type.
    popup->_type = &type;
    popup->_onBought = std::move(onBought);
    popup->Refresh();
    return popup;
}

std::string PopupUnlockUnit::Title(const UnitConfig& type, int missing) {
    return missing > 0 ? "NOT ENOUGH COINS" : "UNLOCK " + Upper(type.unitName) + "?";
}

std::string PopupUnlockUnit::Message(const UnitConfig& type, int missing) {
    // A missing count above 0 selects the shortage text, with the singular for exactly one: 1
    // gives "1 more coin", 2 gives "2 more coins".
    if (missing > 0)
        return "You need " + Utils::ToFormatString(missing) + " more " + (missing == 1 ? "coin" : "coins") +
               " for the " + type.unitName +
               ". Earn coins with the daily reward, the lucky wheel, the gifts and the chests.";
    return "Buy the " + type.unitName + " for " + Utils::ToFormatString(type.price) +
           " coins and place it in every battle from now on.";
}

void PopupUnlockUnit::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    // Marks the panel as set up, so later calls return at the guard above.
    isInited = true;
}

void PopupUnlockUnit::Refresh() {
    const GameManager* gm = GameManager::Instance();
    const int money = gm ? gm->data.user.money : 0;
    const int missing = _type && gm ? gm->unlocks.Missing(*_type, money) : 0;
    if (!_type) return;
    if (eng::Label* l = titleLabel.Get()) l->text = Title(*_type, missing);
    if (eng::Label* l = messageLabel.Get()) l->text = Message(*_type, missing);
    if (eng::Label* l = priceLabel.Get()) l->text = Utils::ToFormatString(_type->price);
    if (eng::Image* image = portrait.Get())
        if (const eng::Sprite* picture = SpriteLibrary::Find(_type->icon)) image->sprite = *picture;
    // The buttons swap as a group: BUY and NOT NOW when nothing is missing, OK alone when
    // something is. Each opening sets all three, because the popup may last have shown the other
    // state.
    if (ZelButton* b = buyButton.Get()) b->GetGameObject().SetActive(missing == 0);
    if (ZelButton* b = cancelButton.Get()) b->GetGameObject().SetActive(missing == 0);
    if (ZelButton* b = okButton.Get()) b->GetGameObject().SetActive(missing > 0);
}

void PopupUnlockUnit::Buy() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !_type) return;
    switch (UnitUnlocks::Buy(*gm, *_type)) {
        case UnitUnlocks::BuyResult::NotEnoughCoins:
            Refresh(); // the coins went elsewhere since the popup opened
            return;
        case UnitUnlocks::BuyResult::Bought:
        // A type that is already unlocked counts as success, so the caller's callback still runs.
        case UnitUnlocks::BuyResult::AlreadyUnlocked:
            break;
    }
    // Moved into a local before Close, so the callback no longer depends on this object's state.
    // It runs last, and may open this popup again for another type without its new callback being
    // cleared here.
    std::function<void()> done = std::move(_onBought);
    _onBought = nullptr;
    Close();
    if (done) done();
}

void PopupUnlockUnit::Cancel() {
    _onBought = nullptr;
    Close();
}
