#include "camera/TouchAxisControl.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

void TouchAxisControl::OnPointerDown(eng::PointerEventData& eventData) {
    // The first finger owns the pad; others landing on it belong to a pinch or twist.
    if (_pointerId == kNoPointer) _pointerId = eventData.pointerId;
}

void TouchAxisControl::OnPointerUp(eng::PointerEventData& eventData) {
    if (eventData.pointerId == _pointerId) _pointerId = kNoPointer;
}

void TouchAxisControl::OnInitializePotentialDrag(eng::PointerEventData& eventData) {
    // The pad follows the finger from the first pixel instead of waiting for the threshold.
    eventData.useDragThreshold = false;
}

void TouchAxisControl::OnDrag(eng::PointerEventData& eventData) {
    if (eventData.pointerId != _pointerId) return;
    const eng::RectTransform* rect = GetComponent<eng::RectTransform>();
    const eng::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    _pending += eventData.delta / (scale > 0 ? scale : 1.0f);
}

void TouchAxisControl::LateUpdate() {
    const glm::vec2 moved = _pending;
    _pending = glm::vec2(0.0f);
    Publish(eng::Input::TouchCount() >= 2 ? glm::vec2(0.0f) : moved * sensitivity);
}

void TouchAxisControl::OnDisable() {
    _pointerId = kNoPointer;
    _pending = glm::vec2(0.0f);
    Publish(glm::vec2(0.0f));
}

void TouchAxisControl::Publish(glm::vec2 value) {
    // Only changes are written, so an idle pad (one on a screen that is still animating
    // out, say) never overwrites what the pad in use wrote this frame.
    if (value == _published) return;
    _published = value;
    if (!horizontalAxis.empty()) eng::Input::SetVirtualAxis(horizontalAxis, value.x);
    if (!verticalAxis.empty()) eng::Input::SetVirtualAxis(verticalAxis, value.y);
}
