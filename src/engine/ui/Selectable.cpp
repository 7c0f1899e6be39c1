/*
 * Derives one visual state from the interactable flags and two pointer flags, and fades the target
 * graphic to the matching tint. Pointer events update the flags and call RefreshState at once;
 * LateUpdate calls it every frame as well. RefreshState remembers the state last shown, so
 * repeated calls do not restart a running fade.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Combined(GetGameObject()).interactable;
}

// The order sets the priority: Disabled hides the pointer flags without clearing them. A pressed
// pointer that slides off shows Normal, and Pressed again when it returns.
Selectable::SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    const SelectionState state = CurrentState();
    if (_stateShown && state == _shownState && !instant) return;
    // Recorded before the early returns below, so the state is tracked even with no transition or
    // no graphic.
    _stateShown = true;
    _shownState = state;
    if (transition != Transition::ColorTint) return;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    glm::vec4 tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
    _pointerDown = _pointerInside = false;
    // Forgets the shown state and puts the normal tint back without a fade.
    _stateShown = false;
    if (Graphic* graphic = targetGraphic.Get(); graphic && transition == Transition::ColorTint)
        graphic->CrossFadeColor(colors.normalColor * colors.colorMultiplier, 0.0f);
}

void Selectable::LateUpdate() { RefreshState(false); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    RefreshState(false);
}

// Clears the press without asking IsInteractable, so a control disabled during a press does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshState(false);
}

} // namespace eng
