#pragma once
// A value between minValue and maxValue shown by a fill rect (and an optional drag
// handle), set by pressing or dragging along it while interactable.
//
// The fill rect's anchors cover the filled part of its parent (the fill area); the handle's
// anchors sit at the value's place in its parent (the handle area). A press on the handle
// keeps the grab offset; a press elsewhere jumps the value to the pointer. Drags follow the
// pointer at once (no drag threshold).
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class RectTransform;

class Slider final : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // Runs with the new value whenever SetValue changes it.
    UiEvent<float> onValueChanged;

    float GetValue() const;
    // Clamps (and rounds with wholeNumbers); notifies onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, in [0, 1].
    float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

public: // engine hooks
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;
    // The rect the pointer position is measured against.
    RectTransform* ClickRect() const;

    float _value = 0.0f;
    glm::vec2 _offset{0.0f};
};

} // namespace eng
