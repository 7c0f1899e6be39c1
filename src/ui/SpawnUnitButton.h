#pragma once
// The unit-type toggle of the arrange-team screen: a ToggleButton that also shows a unit
// type's icon and name.
#include "engine/core/Object.h"
#include "ui/ToggleButton.h"

namespace eng {
class GameObject;
class Label;
} // namespace eng

struct UnitConfig;

class SpawnUnitButton : public ToggleButton {
public:
    // The image showing the unit type's icon.
    eng::Ref<eng::Image> icon;
    // The label showing the unit type's name.
    eng::Ref<eng::Label> unitName;
    // Shown while the type is locked: a padlock over the portrait and the price.
    eng::Ref<eng::GameObject> lockBadge;
    eng::Ref<eng::Label> priceLabel;

    using ToggleButton::Init;
    // ToggleButton::Init with the callbacks, then shows the type's icon (looked up in the
    // SpriteLibrary; an unknown icon keeps the template's picture, with a warning) and name.
    void Init(const UnitConfig& unitConfig, Callback onToggleOn, Callback onToggleOff);
    // Shows the padlock and `price` (thousands separated) while locked, hides them otherwise.
    void SetLocked(bool locked, int price);
    bool IsLocked() const { return _locked; }

private:
    bool _locked = false;
};
