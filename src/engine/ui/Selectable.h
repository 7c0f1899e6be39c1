#pragma once
// Base of the controls (buttons, sliders): the interactable switch, the pressed and hovered
// states, and the colour transition that shows them on the target graphic. Set
// transition to None where an animation component shows the press instead.
//
// A control takes input only while IsInteractable(): its own flag and every canvas group
// above it allow it. Its state is Disabled when not interactable, Pressed while a pointer
// that went down on it is down and over it, Highlighted while a pointer hovers it, Normal
// otherwise.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Graphic;

// Tints of the colour transition, multiplied into the target graphic's colour.
struct ColorBlock {
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.62f, 0.62f, 0.62f, 0.6f};
    float colorMultiplier = 1.0f;
    // Seconds of real time each change takes.
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // The graphic the transition tints; the graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // The own flag and every canvas group above allow input.
    bool IsInteractable() const;
    SelectionState CurrentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

public: // engine hooks
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Picks up changes of `interactable`, of `transition` and of canvas groups made by other
    // code. A transition switched off leaves the graphic untinted.
    void LateUpdate() override;

protected:
    Selectable() = default;
    bool IsPointerDown() const { return _pointerDown; }
    void RefreshState(bool instant);

private:
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _stateShown = false;
    Transition _shownTransition = Transition::None;
    SelectionState _shownState = SelectionState::Normal;
};

} // namespace eng
