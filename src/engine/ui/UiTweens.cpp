/*
 * Each shortcut builds a getter and a setter around one component property, passes them to
 * TweenManager with the end value and duration, and sends the resulting tween through Bind. The
 * lambdas hold a Ref instead of a plain reference, because the tween can outlive the component.
 * They test it on each use: a getter then falls back to zero and a setter does nothing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace eng {
namespace {

// Gives the tween its two ties to the component: the target, by which it can be killed, and the
// link, a condition that turns false when the Ref no longer finds the component alive. The link
// ends the tween, while the checks in the callers' lambdas cover any access made before that
// happens.
template <class T>
Tween Bind(Tween tween, T& component) {
    Ref<T> ref(&component);
    tween.SetTarget(&component).SetLink([ref] { return static_cast<bool>(ref); });
    return tween;
}

} // namespace

Tween DoAnchorPos(RectTransform& rect, glm::vec2 endPosition, float duration) {
    Ref<RectTransform> ref(&rect);
    return Bind(TweenManager::To([ref] { return ref ? ref->anchoredPosition : glm::vec2(0.0f); },
                                 [ref](glm::vec2 v) {
                                     if (ref) ref->anchoredPosition = v;
                                 },
                                 endPosition, duration),
                rect);
}

// Writes x alone, so it can run beside DoAnchorPosY on the same rect without either undoing the
// other. DoAnchorPos writes both axes and would compete with them.
Tween DoAnchorPosX(RectTransform& rect, float endX, float duration) {
    Ref<RectTransform> ref(&rect);
    return Bind(TweenManager::To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                                 [ref](float v) {
                                     if (ref) ref->anchoredPosition.x = v;
                                 },
                                 endX, duration),
                rect);
}

Tween DoAnchorPosY(RectTransform& rect, float endY, float duration) {
    Ref<RectTransform> ref(&rect);
    return Bind(TweenManager::To([ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
                                 [ref](float v) {
                                     if (ref) ref->anchoredPosition.y = v;
                                 },
                                 endY, duration),
                rect);
}

Tween DoSizeDelta(RectTransform& rect, glm::vec2 endSize, float duration) {
    Ref<RectTransform> ref(&rect);
    return Bind(TweenManager::To([ref] { return ref ? ref->sizeDelta : glm::vec2(0.0f); },
                                 [ref](glm::vec2 v) {
                                     if (ref) ref->sizeDelta = v;
                                 },
                                 endSize, duration),
                rect);
}

Tween DoFade(CanvasGroup& group, float endAlpha, float duration) {
    Ref<CanvasGroup> ref(&group);
    return Bind(TweenManager::DoFade([ref] { return ref ? ref->alpha : 0.0f; },
                                     [ref](float v) {
                                         if (ref) ref->alpha = v;
                                     },
                                     endAlpha, duration),
                group);
}

// Changes only the alpha and leaves red, green and blue to other code. DoColor on the same graphic
// writes all four channels, so the two would overwrite each other's alpha while running together.
Tween DoFade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> ref(&graphic);
    return Bind(TweenManager::DoFade([ref] { return ref ? ref->color.a : 0.0f; },
                                     [ref](float v) {
                                         if (ref) ref->color.a = v;
                                     },
                                     endAlpha, duration),
                graphic);
}

Tween DoColor(Graphic& graphic, const glm::vec4& endColor, float duration) {
    Ref<Graphic> ref(&graphic);
    return Bind(TweenManager::To([ref] { return ref ? ref->color : glm::vec4(0.0f); },
                                 [ref](glm::vec4 v) {
                                     if (ref) ref->color = v;
                                 },
                                 endColor, duration),
                graphic);
}

// Uses the manager's DoFade for its limit to the range 0 to 1, not for any transparency; the
// image's colour is untouched.
Tween DoFillAmount(Image& image, float endAmount, float duration) {
    Ref<Image> ref(&image);
    return Bind(TweenManager::DoFade([ref] { return ref ? ref->fillAmount : 0.0f; },
                                     [ref](float v) {
                                         if (ref) ref->fillAmount = v;
                                     },
                                     endAmount, duration),
                image);
}

// Goes through the slider's accessors instead of a field, so listeners hear of the changes during
// the animation and not just of the end value.
Tween DoValue(Slider& slider, float endValue, float duration) {
    Ref<Slider> ref(&slider);
    return Bind(TweenManager::To([ref] { return ref ? ref->GetValue() : 0.0f; },
                                 [ref](float v) {
                                     if (ref) ref->SetValue(v);
                                 },
                                 endValue, duration),
                slider);
}

} // namespace eng
