/*
 * Ties one button to one unit. Init binds the icon, the callbacks and the death listener;
 * ToggleSpectating flips the state through SetSpectating and then tells the owner. The camera, the
 * body's interpolation and the background change only in SetSpectating, so an owner can switch a
 * button off without being called back.
 */
#include "screens/SpecUnitButton.h"

#include "battle/Unit.h"
#include "camera/UnitSpectateController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/UnitConfig.h"
#include "ui/SpriteLibrary.h"

void SpecUnitButton::Init(Unit& unit, std::function<void()> onToggleOn, std::function<void()> onToggleOff) {
    // A button moved to another unit stops listening to the old one, whose death would otherwise
    // mark the new unit dead.
    if (Unit* previous = _unit.Get(); previous && previous != &unit)
        previous->onDead.RemoveListener(this, &SpecUnitButton::EnableDeadIndicator);
    _unit = &unit;
    // An icon the library does not know keeps the template's picture.
    const eng::Sprite* picture = unit.Config() ? SpriteLibrary::Find(unit.Config()->icon) : nullptr;
    if (eng::Image* icon = unitIcon.Get(); icon && picture) icon->sprite = *picture;
    _onToggleOn = std::move(onToggleOn);
    _onToggleOff = std::move(onToggleOff);
    unit.onDead.AddListener(this, &SpecUnitButton::EnableDeadIndicator);
    if (eng::GameObject* mark = deadIndicator.Get()) mark->SetActive(unit.Health() <= 0);
}

void SpecUnitButton::OnDestroy() {
    if (Unit* unit = _unit.Get()) unit->onDead.RemoveListener(this, &SpecUnitButton::EnableDeadIndicator);
}

void SpecUnitButton::EnableDeadIndicator() {
    if (eng::GameObject* mark = deadIndicator.Get()) mark->SetActive(true);
}

void SpecUnitButton::ToggleSpectating() {
    SetSpectating(!_isSpectating);
    // Chosen by the new state: a click that turns spectating on runs _onToggleOn.
    const std::function<void()>& callback = _isSpectating ? _onToggleOn : _onToggleOff;
    if (callback) callback();
}

void SpecUnitButton::SetSpectating(bool isSpectating) {
    // Lets an owner switch a whole bar off without touching the cameras of idle buttons.
    if (isSpectating == _isSpectating) return;
    _isSpectating = isSpectating;
    if (Unit* unit = _unit.Get()) {
        eng::Rigidbody* body = unit->Rb();
        if (UnitSpectateController* spectate = unit->SpectateController())
            spectate->SetSpectating(isSpectating, body ? &body->GetTransform() : nullptr);
        // The followed body moves smoothly between physics steps.
        if (body)
            body->interpolation =
                isSpectating ? eng::RigidbodyInterpolation::Interpolate : eng::RigidbodyInterpolation::None;
    }
    // Outside the unit check, so the background still follows the state once the unit is gone.
    if (eng::Image* image = bg.Get()) image->sprite = isSpectating ? toggleOn : toggleOff;
}
