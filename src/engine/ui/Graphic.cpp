/*
 * Ties a graphic to its rect and canvas and runs its tint fade, which is computed from the clock
 * whenever it is read, so nothing has to update it each frame.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::CrossFadeColor(const glm::vec4& target, float duration) {
    // Read before the fields below change, so a fade that interrupts another starts from the tint
    // on show and does not jump.
    _tintFrom = CurrentTint();
    _tintTo = target;
    _tintStart = Time::UnscaledTimeAsDouble();
    _tintDuration = std::max(0.0f, duration);
}

glm::vec4 Graphic::CurrentTint() const {
    if (_tintDuration <= 0) return _tintTo;
    const float t = static_cast<float>((Time::UnscaledTimeAsDouble() - _tintStart) / _tintDuration);
    if (t >= 1) return _tintTo;
    // Halfway from alpha 1 to alpha 0 this gives 0.5.
    return _tintFrom + (_tintTo - _tintFrom) * std::max(t, 0.0f);
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

} // namespace eng
