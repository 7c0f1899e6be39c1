/*
 * Turns pointer callbacks, the interactable flag and canvas groups into one selection state and
 * fades the target graphic to that state's tint. The pointer handlers keep two flags and call
 * RefreshState, which derives the state afresh and compares it with the last one shown. LateUpdate
 * makes the same call, so changes made elsewhere show up too.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Combined(GetGameObject()).interactable;
}

Selectable::SelectionState Selectable::CurrentState() const {
    // The order sets the priority: a press dragged off the control falls through to Normal, and
    // reads Pressed again if the pointer returns before release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    const SelectionState state = CurrentState();
    // Without this exit the call from LateUpdate would start a new fade every frame.
    if (_stateShown && state == _shownState && transition == _shownTransition && !instant) return;
    // Must be read before the fields below are overwritten.
    const bool wasTinting = _stateShown && _shownTransition == Transition::ColorTint;
    _stateShown = true;
    _shownState = state;
    _shownTransition = transition;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    if (transition != Transition::ColorTint) {
        // A tint shown before the transition was switched off (a disabled look, say) must not
        // stay on the graphic for good.
        if (wasTinting) graphic->CrossFadeColor(colors.normalColor * colors.colorMultiplier, 0.0f);
        return;
    }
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
    // The multiplier scales alpha as well: 0.5 turns a disabled alpha of 0.6 into 0.3.
    graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
    // Cleared so that a control disabled in mid-press does not come back Pressed.
    _pointerDown = _pointerInside = false;
    _stateShown = false;
    if (Graphic* graphic = targetGraphic.Get(); graphic && transition == Transition::ColorTint)
        graphic->CrossFadeColor(colors.normalColor * colors.colorMultiplier, 0.0f);
}

void Selectable::LateUpdate() { RefreshState(false); }

void Selectable::OnPointerDown(PointerEventData&) {
    // A press begun while input is off is not remembered, so enabling the control under a held
    // pointer gives Highlighted, not Pressed.
    if (!IsInteractable()) return;
    _pointerDown = true;
    RefreshState(false);
}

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
