#pragma once
// Show, hide and press animations of a button, and its click sound. It sits on the object
// of a ZelButton (the button's built-in colour transition is switched off when it is
// created) and receives the button's pointer-down and pointer-up events from the event
// system: a press squashes the button to pressedTargetScale, the release brings it back and
// plays btnSound, also when the pointer is released outside the button. Nothing happens
// while the button is not interactable.
//
// The show and fade animations use the canvas group on the same object. All tweens run on
// unscaled time when unscaleTime is set. The fields are set by the button's template.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/TypeSound.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class CanvasGroup;
}

class ZelButton;

class ButtonAnim : public ZelBehaviour, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    enum class ShowAnimType : int { None = 0, FadeIn = 1, FromScale = 2 };
    enum class PressAnimType : int { None = 0, Scale = 1 };
    enum class HideAnimType : int { None = 0, FadeOut = 1, ToScale = 2 };

    // Played on every release of an interactable button.
    TypeSound btnSound = TypeSound::None;
    // All tweens run on unscaled time.
    bool unscaleTime = false;

    ShowAnimType showAnimType = ShowAnimType::None;
    float showAnimTime = 0.35f;
    // Start scale of FromScale.
    float initScale = 0.0f;
    // FromScale with one easing per axis (the x tween completes the animation).
    bool separateAxisShowAnim = false;
    eng::EasingType showAnimEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve showAnimCurve = DefaultCurve();
    eng::EasingType showAnimXAxisEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve showAnimXAxisCurve = DefaultCurve();
    eng::EasingType showAnimYAxisEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve showAnimYAxisCurve = DefaultCurve();

    PressAnimType pressAnimType = PressAnimType::None;
    float pressAnimTime = 0.2f;
    float releaseAnimTime = 0.2f;
    // The scale (x, y) of a pressed button.
    glm::vec2 pressedTargetScale{0.95f, 0.95f};
    eng::EasingType pressAnimEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve pressAnimCurve = DefaultCurve();
    eng::EasingType releaseAnimEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve releaseAnimCurve = DefaultCurve();

    HideAnimType hideAnimType = HideAnimType::None;
    float hideAnimTime = 0.35f;
    // End scale of ToScale.
    float targetScale = 0.0f;
    bool separateAxisHideAnim = false;
    eng::EasingType hideAnimEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve hideAnimCurve = DefaultCurve();
    eng::EasingType hideAnimXAxisEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve hideAnimXAxisCurve = DefaultCurve();
    eng::EasingType hideAnimYAxisEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve hideAnimYAxisCurve = DefaultCurve();

    // The default of every curve field: ease in and out from (0, 0) to (1, 1).
    static eng::AnimationCurve DefaultCurve();

    // Plays the show animation from a fully shown, unscaled state; onComplete (may be empty)
    // runs when it ends, at once for None.
    void ShowAnim(std::function<void()> onComplete);
    // Plays the hide animation from the current state; onComplete (may be empty) runs when it
    // ends, at once for None and for a fade without a canvas group.
    void HideAnim(std::function<void()> onComplete);

    // The press feedback, while the button is interactable.
    void OnPointerDown(eng::PointerEventData& eventData) override;
    // The release feedback and the click sound, while the button is interactable.
    void OnPointerUp(eng::PointerEventData& eventData) override;

public: // engine hooks
    // Takes the button and the canvas group of the object, switches the button's colour
    // transition off and makes itself the button's animation.
    void Awake() override;
    void OnDestroy() override;

private:
    bool ButtonInteractable() const;
    // Stops the object's scale tweens and, unless None, plays the press or release scale.
    void PressFeedback(bool pressed);

    eng::Ref<ZelButton> _zelBtn;
    eng::Ref<eng::CanvasGroup> _canvasGroup;
};
