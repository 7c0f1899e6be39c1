#pragma once
// Tween shortcuts for interface components. Each tween's target is the component (so
// TweenManager::Kill(&component) stops it) and it ends itself, without completing, once the
// component is destroyed. Durations are seconds; the usual options chain on the result
// (SetUnscaledTime for interface animation that must run while the game is frozen).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

Tween DoAnchorPos(RectTransform& rect, glm::vec2 endPosition, float duration);
Tween DoAnchorPosX(RectTransform& rect, float endX, float duration);
Tween DoAnchorPosY(RectTransform& rect, float endY, float duration);
Tween DoSizeDelta(RectTransform& rect, glm::vec2 endSize, float duration);
// The group's alpha (kept within [0, 1]).
Tween DoFade(CanvasGroup& group, float endAlpha, float duration);
// The graphic colour's alpha (kept within [0, 1]).
Tween DoFade(Graphic& graphic, float endAlpha, float duration);
Tween DoColor(Graphic& graphic, const glm::vec4& endColor, float duration);
// The image's fill amount (kept within [0, 1]).
Tween DoFillAmount(Image& image, float endAmount, float duration);
// The slider's value through SetValue (so onValueChanged runs).
Tween DoValue(Slider& slider, float endValue, float duration);

} // namespace eng
