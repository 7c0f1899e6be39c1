#pragma once
// Asks the player to buy a locked unit type: its portrait, name and price, BUY and NOT NOW.
// BUY pays through the game manager (UnitUnlocks::Buy: the coin counter hears the change and
// the unlock is saved at once), closes the popup and runs the caller's callback, so the type
// is usable at once. Without enough coins the popup says how many are missing and where
// coins come from, with one OK button.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "ui/ConcretePanel.h"

namespace eng {
class GameObject;
class Image;
class Label;
} // namespace eng
class ZelButton;
struct UnitConfig;

class PopupUnlockUnit : public ConcretePanel<PopupUnlockUnit, UiPanelType::PopupUnlockUnit> {
public:
    // Set in the template.
    eng::Ref<eng::Label> titleLabel;
    eng::Ref<eng::Label> messageLabel;
    eng::Ref<eng::Image> portrait;
    eng::Ref<eng::Label> priceLabel;
    eng::Ref<ZelButton> buyButton;
    eng::Ref<ZelButton> cancelButton;
    // The OK button shown instead of the two when the coins do not reach.
    eng::Ref<ZelButton> okButton;

    // Opens the popup for `type` (which must outlive it: the configuration's entry);
    // `onBought` runs once the type has been bought.
    static PopupUnlockUnit* Show(const UnitConfig& type, std::function<void()> onBought);

    // The texts of the popup for a type and the player's coins.
    static std::string Title(const UnitConfig& type, int missing);
    static std::string Message(const UnitConfig& type, int missing);

    // Bound to BUY.
    void Buy();
    // Bound to NOT NOW and OK.
    void Cancel();
    const UnitConfig* Type() const { return _type; }

    void OnAppear() override;

private:
    using ConcretePanel::Show;
    // Shows the offer, or what is missing.
    void Refresh();

    const UnitConfig* _type = nullptr;
    std::function<void()> _onBought;
};
