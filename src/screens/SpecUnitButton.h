#pragma once
// A button of the play screen's spectate bar: shows its unit's icon, a dead mark once the
// unit has died, and an on/off background. Toggling it follows the unit with its orbit
// camera (or stops) and tells the screen. Death does not end spectating: the camera keeps
// following the falling body.
//
// The template binds the button's click to ToggleSpectating and sets the fields below.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace eng {
class GameObject;
class Image;
} // namespace eng
class Unit;

class SpecUnitButton : public eng::Behaviour {
public:
    // Set in the template.
    eng::Ref<eng::Image> unitIcon;
    // The background, showing toggleOn while spectating and toggleOff otherwise.
    eng::Ref<eng::Image> bg;
    eng::Sprite toggleOn;
    eng::Sprite toggleOff;
    // Shown once the unit is dead.
    eng::Ref<eng::GameObject> deadIndicator;

    // Binds the button to `unit` (not owned): its icon, the callbacks run by ToggleSpectating
    // (either may be empty) and the dead mark, shown now if the unit is already dead and
    // later when it dies.
    void Init(Unit& unit, std::function<void()> onToggleOn, std::function<void()> onToggleOff);
    // Switches spectating to the other state, then runs the matching callback.
    void ToggleSpectating();
    // Starts or stops following the unit; runs no callback (owners switch other buttons off
    // with it). Setting the current state again changes nothing.
    void SetSpectating(bool isSpectating);

    bool IsSpectating() const { return _isSpectating; }
    // The unit, or null once it is gone.
    Unit* GetUnit() const { return _unit.Get(); }

public: // engine hooks
    // Stops listening to the unit's death if the unit still exists.
    void OnDestroy() override;

private:
    void EnableDeadIndicator();

    eng::Ref<Unit> _unit;
    bool _isSpectating = false;
    std::function<void()> _onToggleOn;
    std::function<void()> _onToggleOff;
};
