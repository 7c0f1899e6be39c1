#pragma once
// A two-state button: its background shows the selected or the not-selected picture, and
// Toggle runs one callback for each direction. The template binds the button's click to
// Toggle; owners switch buttons off silently with SetStatus (a group of unit-type toggles
// of which one is selected, say). Off when created.
#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class Image;
}

class ZelButton;

class ToggleButton : public ZelBehaviour {
public:
    using Callback = std::function<void()>;

    // The clickable part; its click runs Toggle.
    eng::Ref<ZelButton> btn;
    // The image whose picture shows the state.
    eng::Ref<eng::Image> bg;
    // The pictures of the off and on states.
    eng::Sprite bgNotSelected;
    eng::Sprite bgSelected;

    // Stores the callbacks (either may be empty); the state does not change.
    void Init(Callback onToggleOn, Callback onToggleOff);
    // Flips the state, then runs the callback of the new state.
    void Toggle();
    // Sets the state and its picture without running a callback.
    void SetStatus(bool on);
    bool IsOn() const { return _isOn; }

private:
    Callback _onToggleOn;
    Callback _onToggleOff;
    bool _isOn = false;
};
