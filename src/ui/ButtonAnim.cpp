/*
 * Turns pointer events and show or hide requests into tweens on two targets: the object's
 * transform for scale and its canvas group for alpha. Awake looks up the button and the group, so
 * it has to run before the other methods. Showing and hiding first kill what is running on both
 * targets, so a new request replaces the old one, then choose tweens by the configured type. One
 * tween per animation carries the completion callback; a type with nothing to animate calls it
 * directly.
 */
#include "ui/ButtonAnim.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "ui/AudioAssistant.h"
#include "ui/ZelButton.h"

namespace {
// Share of the show or hide time the fade takes when it goes with a scale.
constexpr float kFadeShare = 0.75f;

// The authored easing: the curve for Custom, the standard ease otherwise.
eng::Easing EaseOf(eng::EasingType type, const eng::AnimationCurve& curve) {
    eng::Easing easing;
    easing.type = type;
    easing.curve = curve;
    return easing;
}
} // namespace

eng::AnimationCurve ButtonAnim::DefaultCurve() { return eng::AnimationCurve::EaseInOut(0, 0, 1, 1); }

void ButtonAnim::Awake() {
    _zelBtn = GetComponent<ZelButton>();
    _canvasGroup = GetComponent<eng::CanvasGroup>();
    if (ZelButton* button = _zelBtn.Get()) {
        button->transition = eng::Selectable::Transition::None;
        button->buttonAnim = this;
    }
}

void ButtonAnim::OnDestroy() {
    // Stops the running tweens so that none goes on writing to a transform or group that is being
    // destroyed.
    eng::TweenManager::Kill(&GetTransform());
    if (eng::CanvasGroup* group = _canvasGroup.Get()) eng::TweenManager::Kill(group);
}

bool ButtonAnim::ButtonInteractable() const {
    const ZelButton* button = _zelBtn.Get();
    // A missing button counts as not interactable, which turns off both feedback and sound.
    return button && button->IsInteractable();
}

void ButtonAnim::ShowAnim(std::function<void()> onComplete) {
    eng::Transform& t = GetTransform();
    eng::CanvasGroup* group = _canvasGroup.Get();
    // Alpha and scale are reset before the type is chosen, so a show that interrupts a
    // half-finished hide does not keep its leftover values.
    if (group) {
        eng::TweenManager::Kill(group);
        group->alpha = 1.0f;
    }
    eng::TweenManager::Kill(&t);
    t.SetLocalScale(glm::vec3(1.0f));

    // Holds its own copy of the callback, because the tween outlives this call. The check is
    // needed since calling an empty std::function throws.
    auto done = [onComplete] {
        if (onComplete) onComplete();
    };
    switch (showAnimType) {
        case ShowAnimType::FadeIn:
            // Without a group there is nothing to fade; completion is reported now, or a caller
            // waiting for it would never go on.
            if (!group) {
                done();
                break;
            }
            group->alpha = 0.0f;
            eng::DoFade(*group, 1.0f, showAnimTime)
                .SetEase(EaseOf(showAnimEasingType, showAnimCurve))
                .SetUnscaledTime(unscaleTime)
                .OnComplete(done);
            break;
        case ShowAnimType::FromScale:
            if (group) {
                group->alpha = 0.0f;
                // The fade only accompanies the scale and ends earlier: of 0.35 s it takes about
                // 0.26 s. It carries no callback, so done runs once.
                eng::DoFade(*group, 1.0f, showAnimTime * kFadeShare).SetUnscaledTime(unscaleTime);
            }
            t.SetLocalScale(glm::vec3(initScale, initScale, 1.0f));
            if (separateAxisShowAnim) {
                // Both axis tweens last equally long, so reporting from x alone is enough; a
                // callback on y as well would run done twice.
                eng::DoScaleX(t, 1.0f, showAnimTime)
                    .SetEase(EaseOf(showAnimXAxisEasingType, showAnimXAxisCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(done);
                eng::DoScaleY(t, 1.0f, showAnimTime)
                    .SetEase(EaseOf(showAnimYAxisEasingType, showAnimYAxisCurve))
                    .SetUnscaledTime(unscaleTime);
            } else {
                eng::DoScale(t, glm::vec3(1.0f), showAnimTime)
                    .SetEase(EaseOf(showAnimEasingType, showAnimCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(done);
            }
            break;
        case ShowAnimType::None:
            done();
            break;
    }
}

void ButtonAnim::HideAnim(std::function<void()> onComplete) {
    eng::Transform& t = GetTransform();
    eng::CanvasGroup* group = _canvasGroup.Get();
    if (group) eng::TweenManager::Kill(group);
    // The scale keeps its current value, so a button held at 0.95 shrinks from there. Only the
    // alpha starts again from 1, in the branches that fade.
    eng::TweenManager::Kill(&t);

    auto done = [onComplete] {
        if (onComplete) onComplete();
    };
    switch (hideAnimType) {
        case HideAnimType::FadeOut:
            // Without a group there is nothing to fade; the hide ends at once rather than never.
            if (!group) {
                done();
                break;
            }
            group->alpha = 1.0f;
            eng::DoFade(*group, 0.0f, hideAnimTime)
                .SetEase(EaseOf(hideAnimEasingType, hideAnimCurve))
                .SetUnscaledTime(unscaleTime)
                .OnComplete(done);
            break;
        case HideAnimType::ToScale:
            if (group) {
                group->alpha = 1.0f;
                // The fade ends first, so the last quarter of the scale tween runs with the button
                // already invisible.
                eng::DoFade(*group, 0.0f, hideAnimTime * kFadeShare).SetUnscaledTime(unscaleTime);
            }
            if (separateAxisHideAnim) {
                eng::DoScaleX(t, targetScale, hideAnimTime)
                    .SetEase(EaseOf(hideAnimXAxisEasingType, hideAnimXAxisCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(done);
                eng::DoScaleY(t, targetScale, hideAnimTime)
                    .SetEase(EaseOf(hideAnimYAxisEasingType, hideAnimYAxisCurve))
                    .SetUnscaledTime(unscaleTime);
            } else {
                // z stays at 1, as in ShowAnim; only the two flat axes change.
                eng::DoScale(t, glm::vec3(targetScale, targetScale, 1.0f), hideAnimTime)
                    .SetEase(EaseOf(hideAnimEasingType, hideAnimCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(done);
            }
            break;
        case HideAnimType::None:
            done();
            break;
    }
}

void ButtonAnim::PressFeedback(bool pressed) {
    // Returning before the Kill matters: with None, a click does not cut short a show or hide that
    // is still scaling.
    if (pressAnimType == PressAnimType::None) return;
    eng::Transform& t = GetTransform();
    // A show, hide or earlier press tween still running would compete with the new one for the
    // same scale.
    eng::TweenManager::Kill(&t);
    if (pressAnimType != PressAnimType::Scale) return;
    if (pressed) {
        eng::DoScale(t, glm::vec3(pressedTargetScale, 1.0f), pressAnimTime)
            .SetEase(EaseOf(pressAnimEasingType, pressAnimCurve))
            .SetUnscaledTime(unscaleTime);
    } else {
        // The target is 1, not the scale before the press, which matches the end state of
        // ShowAnim.
        eng::DoScale(t, glm::vec3(1.0f), releaseAnimTime)
            .SetEase(EaseOf(releaseAnimEasingType, releaseAnimCurve))
            .SetUnscaledTime(unscaleTime);
    }
}

void ButtonAnim::OnPointerDown(eng::PointerEventData&) {
    if (ButtonInteractable()) PressFeedback(true);
}

void ButtonAnim::OnPointerUp(eng::PointerEventData&) {
    if (!ButtonInteractable()) return;
    PressFeedback(false);
    // Shot ignores None, so a button without a sound needs no check here.
    AudioAssistant::Shot(btnSound);
}
