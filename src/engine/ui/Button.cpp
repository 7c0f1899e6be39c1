/*
 * A press accepted while interactable is remembered in _pressAccepted, so its release is still
 * reported, at most once, if the button stops being interactable meanwhile; disabling the button
 * forgets the press without reporting it.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    _pressAccepted = true;
    onPointerDown.Invoke(eventData);
}

void Button::OnPointerUp(PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    if (!_pressAccepted) return;
    _pressAccepted = false;
    onPointerUp.Invoke(eventData);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnDisable() {
    _pressAccepted = false;
    Selectable::OnDisable();
}

} // namespace eng
