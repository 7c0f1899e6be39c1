#pragma once
// The in and out animation of a panel: slide in from an edge or out to an edge, fade, or
// scale, each with its own duration, easing (one for both axes, one per axis, or a custom
// curve) and, for the in-animation, a delay. All its tweens run on unscaled time when
// unscaleTime is set, so a panel still animates while the game's time scale is 0.
//
// The panel base drives it: Setup when the panel is created, StartAnimIn in the appear
// step, StartAnimOut in the disappear step. The out-animation's end hides the panel.
// Each start first stops or resets what the previous one left, so a panel reopened during
// its out-animation restarts from its rest position.
//
// What moves: `popup` (the panel's window) when set, else the panel's own canvas. A window
// slides just past the panel canvas's edge; the canvas itself slides in from one whole
// screen away and out to a quarter of the screen. A fade needs rootGraphic; without it a
// FadeAlpha in-animation raises no completion and a FadeAlpha out-animation cannot hide the
// panel (the panel base then hides it at once).
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/ui/UiTypes.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class CanvasGroup;
class RectTransform;
class Transform;
} // namespace eng

class UIPanel;

class PanelAnim : public ZelBehaviour {
public:
    enum class AnimInType : int {
        None = 0,
        FromTop = 1,
        FromLeft = 2,
        FromRight = 3,
        FromBot = 4,
        FadeAlpha = 5,
        FromScale = 6
    };
    enum class AnimOutType : int {
        None = 0,
        ToTop = 1,
        ToLeft = 2,
        ToRight = 3,
        ToBot = 4,
        FadeAlpha = 5,
        ToScale = 6
    };

    // The default of every curve field: ease in and out from (0, 0) to (1, 1).
    static eng::AnimationCurve DefaultCurve();

    AnimInType animIn = AnimInType::None;
    // Raised when the in-animation completes.
    eng::UiEvent<> animInCompletedEvent;
    float animInTime = 0.35f;
    float delayAnimIn = 0.0f;
    // Start scale of FromScale.
    float initScale = 0.0f;
    // FromScale with one easing per axis (the x tween completes the animation).
    bool separateAxisAnimIn = false;
    eng::EasingType animInEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve animInCurve = DefaultCurve();
    eng::EasingType animInXAxisEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve animInXAxisCurve = DefaultCurve();
    eng::EasingType animInYAxisEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve animInYAxisCurve = DefaultCurve();

    AnimOutType animOut = AnimOutType::None;
    // Raised when the out-animation completes.
    eng::UiEvent<> animOutCompletedEvent;
    float animOutTime = 0.35f;
    // End scale of ToScale.
    float targetScale = 0.0f;
    bool separateAxisAnimOut = false;
    eng::EasingType animOutEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve animOutCurve = DefaultCurve();
    eng::EasingType animOutXAxisEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve animOutXAxisCurve = DefaultCurve();
    eng::EasingType animOutYAxisEasingType = eng::EasingType::OutQuad;
    eng::AnimationCurve animOutYAxisCurve = DefaultCurve();

    // All tweens of this animator run on unscaled time.
    bool unscaleTime = false;
    // The panel's moving content (a popup's window); may be empty.
    eng::Ref<eng::RectTransform> popup;
    // The group whose alpha fades; may be empty.
    eng::Ref<eng::CanvasGroup> rootGraphic;

    // False when neither animation moves or scales anything (both None or FadeAlpha).
    bool UsePopupAnim() const;
    // Whether the out-animation ends by hiding the panel; false when there is none or when it
    // cannot run (FadeAlpha without rootGraphic).
    bool HidesWhenOutEnds() const;

    // Binds the animator to its panel and takes the window's rest position.
    void Setup(UIPanel& target);
    void StartAnimIn();
    void StartAnimOut();
    // Raises animInCompletedEvent.
    virtual void OnAnimInComplete();
    // Raises animOutCompletedEvent, cancels the delayed calls pending on this animator, then
    // hides the panel.
    virtual void OnAnimOutComplete();

public: // engine hooks
    void OnDestroy() override;

private:
    enum class Edge { Top, Bottom, Left, Right };

    // The panel's canvas (its transform), or the panel's own object without one.
    eng::Transform* PanelCanvas() const;
    // How far the window moves (in its parent's units) to sit just past the panel
    // canvas's `edge`.
    float WindowDistance(Edge edge) const;
    void SlideIn(Edge edge);
    void SlideOut(Edge edge);

    eng::Ref<UIPanel> _target;
    // The window's rest position: its anchored position (x, y) and its local depth (z).
    glm::vec3 _initLocalPosition{0.0f};
};
