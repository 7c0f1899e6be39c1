#pragma once
// The unit-type toggle of the arrange-team screen: a ToggleButton that also shows a unit
// type's icon and name.
#include "engine/core/Object.h"
#include "ui/ToggleButton.h"

namespace eng {
class Label;
}

struct UnitConfig;

class SpawnUnitButton : public ToggleButton {
public:
    // The image showing the unit type's icon.
    eng::Ref<eng::Image> icon;
    // The label showing the unit type's name.
    eng::Ref<eng::Label> unitName;

    using ToggleButton::Init;
    // ToggleButton::Init with the callbacks, then shows the type's icon (looked up in the
    // SpriteLibrary; an unknown icon keeps the template's picture, with a warning) and name.
    void Init(const UnitConfig& unitConfig, Callback onToggleOn, Callback onToggleOff);
};
