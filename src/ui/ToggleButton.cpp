/*
 * Holds the state and two callbacks; Toggle goes through SetStatus, so state and picture are
 * already new when the callback runs.
 */
#include "ui/ToggleButton.h"

#include "engine/ui/Image.h"

void ToggleButton::Init(Callback onToggleOn, Callback onToggleOff) {
    _onToggleOn = std::move(onToggleOn);
    _onToggleOff = std::move(onToggleOff);
}

void ToggleButton::Toggle() {
    SetStatus(!_isOn);
    // A copy: the callback may Init this button again.
    const Callback callback = _isOn ? _onToggleOn : _onToggleOff;
    // Calling an empty std::function would throw.
    if (callback) callback();
}

void ToggleButton::SetStatus(bool on) {
    _isOn = on;
    if (eng::Image* image = bg.Get()) image->sprite = on ? bgSelected : bgNotSelected;
}
