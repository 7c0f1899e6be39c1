/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and handle rects. Pointer
 * input goes through UpdateDrag, which turns a position into a fraction of the click rect, then
 * through SetNormalizedValue to Set, where clamping, rounding, drawing and notifying happen.
 * OnPointerDown sets the grab offset that later drags subtract.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

int Slider::Axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::GetValue() const { return wholeNumbers ? std::round(_value) : _value; }

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::GetNormalizedValue() const {
    // An empty range would divide by zero below, so it counts as 0.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((GetValue() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
    // Sorting the ends lets minValue be larger than maxValue, as std::clamp needs its bounds in
    // order.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != _value;
    _value = v;
    // Runs even when the value is unchanged, because the range or direction may have been altered
    // since the last call.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = GetNormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // At n = 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed. The other
        // axis keeps the full 0 to 1.
        if (Reversed())
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Equal anchors pin the handle to one point along the axis.
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

// OnPointerDown and UpdateDrag must both measure in this rect, since _offset is expressed in its
// space.
RectTransform* Slider::ClickRect() const {
    if (const RectTransform* handle = handleRect.Get())
        if (RectTransform* parent = handle->GetParentRect()) return parent;
    if (const RectTransform* fill = fillRect.Get())
        if (RectTransform* parent = fill->GetParentRect()) return parent;
    return RectTransform::Of(GetGameObject());
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = ClickRect();
    if (!area) return;
    glm::vec2 local;
    if (!area->ScreenPointToLocalPoint(eventData.position, local)) return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    if (r.Size()[axis] <= 0) return;
    // Example: an area from -100 to 100, a pointer at 50 and no offset give 150 / 200 = 0.75,
    // which becomes 0.25 when reversed.
    const float t = std::clamp((local[axis] - _offset[axis] - r.Min()[axis]) / r.Size()[axis], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    _offset = glm::vec2(0.0f);
    if (const RectTransform* handle = handleRect.Get();
        handle && handle->ContainsScreenPoint(eventData.position)) {
        // Grabbing the handle keeps it under the finger where it was taken.
        RectTransform* area = ClickRect();
        glm::vec2 local, handleCentre;
        if (area && area->ScreenPointToLocalPoint(eventData.position, local)) {
            const glm::vec3 centre =
                handle->GetTransform().TransformPoint(glm::vec3(handle->GetRect().Center(), 0));
            if (area->ScreenPointToLocalPoint(glm::vec2(centre), handleCentre))
                _offset = local - handleCentre;
        }
        // Grabbing the handle leaves the value alone; it changes only with the drag.
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Applies the present range to the stored value and refreshes the anchors, without notifying
    // listeners.
    Set(_value, false);
}

} // namespace eng
