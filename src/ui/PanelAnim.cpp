/*
 * Plays a panel's opening and closing motion by tweening either its window (`popup`) or, when
 * there is none, the panel's whole canvas, with an optional fade of rootGraphic. Setup comes
 * first: it stores the panel and the window's resting position, on which the later steps depend.
 * StartAnimIn and StartAnimOut stop the window's running tweens, put it back at rest and then
 * start the chosen animation. One tween of each animation carries the completion callback, which
 * raises the matching event and, after an out-animation, hides the panel.
 */
#include "ui/PanelAnim.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/UIPanel.h"

namespace {

// Share of the in or out time a fade takes when it goes with a slide or a scale.
constexpr float kFadeShare = 0.75f;
// How far the panel canvas slides out, as a share of the screen.
constexpr float kOutShare = 0.25f;

// The authored easing: the curve for Custom, the standard ease otherwise.
eng::Easing EaseOf(eng::EasingType type, const eng::AnimationCurve& curve) {
    eng::Easing easing;
    easing.type = type;
    easing.curve = curve;
    return easing;
}

eng::RectTransform* RectOf(eng::Transform& t) { return t.GetGameObject().GetComponent<eng::RectTransform>(); }

// Stops the tweens of an element: those on its transform and on its rect.
void StopTweens(eng::Transform& t) {
    // Slides are started on the rect and scalings on the transform, so stopping just one of the
    // two would leave the other running.
    eng::TweenManager::Kill(&t);
    if (eng::RectTransform* rect = RectOf(t)) eng::TweenManager::Kill(rect);
}

// The screen's size in the units of the canvas `rect` is drawn on.
glm::vec2 ScreenInUnits(const eng::RectTransform& rect) {
    // Canvas units are pixels divided by the scale factor: a 1920 pixel wide screen at scale 1.5
    // is 1280 units wide. Without a canvas, pixels are used as they are.
    const eng::Canvas* canvas = rect.GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return glm::vec2(static_cast<float>(eng::Screen::Width()), static_cast<float>(eng::Screen::Height())) /
           scale;
}

} // namespace

eng::AnimationCurve PanelAnim::DefaultCurve() { return eng::AnimationCurve::EaseInOut(0, 0, 1, 1); }

// True when at least one direction slides or scales. A panel that only fades, or has no animation,
// never has its canvas position reset by StartAnimIn.
bool PanelAnim::UsePopupAnim() const {
    const bool inMoves = animIn != AnimInType::None && animIn != AnimInType::FadeAlpha;
    const bool outMoves = animOut != AnimOutType::None && animOut != AnimOutType::FadeAlpha;
    return inMoves || outMoves;
}

// Must stay in step with StartAnimOut. FadeAlpha without a rootGraphic and None start no tween
// there, so OnAnimOutComplete never runs and the hiding is left to the caller.
bool PanelAnim::HidesWhenOutEnds() const {
    switch (animOut) {
        case AnimOutType::ToTop:
        case AnimOutType::ToLeft:
        case AnimOutType::ToRight:
        case AnimOutType::ToBot:
        case AnimOutType::ToScale:
            return true;
        case AnimOutType::FadeAlpha:
            return static_cast<bool>(rootGraphic);
        case AnimOutType::None:
            break;
    }
    return false;
}

// Call this while the window stands at its authored place, before either animation starts. Every
// later reset and slide takes the recorded position as the resting point, so recording it in
// mid-slide would shift the window for good.
void PanelAnim::Setup(UIPanel& target) {
    _target = &target;
    if (eng::RectTransform* window = popup.Get())
        _initLocalPosition = glm::vec3(window->anchoredPosition, window->GetTransform().GetLocalPosition().z);
    else
        _initLocalPosition = GetTransform().GetLocalPosition();
}

// The transform that stands for the whole panel: its root canvas, or the panel's own transform
// when it has none. Null before Setup and once the panel is gone.
eng::Transform* PanelAnim::PanelCanvas() const {
    UIPanel* panel = _target.Get();
    if (!panel) return nullptr;
    if (eng::Canvas* canvas = panel->root.Get()) return &canvas->GetTransform();
    return &panel->GetTransform();
}

// Returns how far the window must move from where it stands now to lie just outside the given edge
// of the panel canvas, in anchored units. The callers add the result to the resting position, so
// the window has to be at rest, at scale 1, when this runs. Returns 0 when the window or the
// canvas rect is missing.
float PanelAnim::WindowDistance(Edge edge) const {
    eng::RectTransform* window = popup.Get();
    eng::Transform* canvasTransform = PanelCanvas();
    eng::RectTransform* canvas = canvasTransform ? RectOf(*canvasTransform) : nullptr;
    if (!window || !canvas) return 0.0f;
    // The panel has just been activated or reset: bring every rect and transform up to date
    // before measuring them on the screen.
    eng::CanvasUpdateSystem::UpdateLayout();
    const eng::Rect outer = canvas->GetScreenBounds();
    const eng::Rect inner = window->GetScreenBounds();
    // Half of each size brings the two edges together, and the offset between the centres corrects
    // for a window that is off centre. With a canvas 1000 high centred at 500 and a window 400
    // high centred at 450, the way to the top is 200 + 500 + 50 = 750, which puts the window's
    // lower edge at 1000. To the bottom it is 200 + 500 - 50 = 650.
    const glm::vec2 between = outer.Center() - inner.Center();
    float pixels = 0.0f;
    switch (edge) {
        case Edge::Top:
            pixels = inner.height * 0.5f + outer.height * 0.5f + between.y;
            break;
        case Edge::Bottom:
            pixels = inner.height * 0.5f + outer.height * 0.5f - between.y;
            break;
        case Edge::Left:
            pixels = inner.width * 0.5f + outer.width * 0.5f - between.x;
            break;
        case Edge::Right:
            pixels = inner.width * 0.5f + outer.width * 0.5f + between.x;
            break;
    }
    // The distance so far is in screen pixels, while anchored positions are in the parent's units:
    // 750 pixels under a scale of 1.5 are 500 units. A zero scale gives 0 instead of a division by
    // zero.
    const eng::Transform* parent = window->GetTransform().GetParent();
    const glm::vec3 scale = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
    const float unit = (edge == Edge::Top || edge == Edge::Bottom) ? scale.y : scale.x;
    return unit != 0.0f ? pixels / unit : 0.0f;
}

namespace {
// These helpers take the Edge as a number and rely on the order Top, Bottom, Left, Right, from 0
// to 3. Reordering the enum would send panels the wrong way.
bool Vertical(int edge) { return edge == 0 || edge == 1; }
// The direction of an edge: +1 for top and right, -1 for bottom and left.
float Sign(int edge) { return (edge == 0 || edge == 3) ? 1.0f : -1.0f; }
// A left edge with distance 300 gives (-300, 0), a top edge (0, 300).
glm::vec2 Along(int edge, float distance) {
    return Vertical(edge) ? glm::vec2(0.0f, Sign(edge) * distance) : glm::vec2(Sign(edge) * distance, 0.0f);
}
// Tweens just the axis of the slide; the other component of `end` is ignored.
eng::Tween MoveAxis(eng::RectTransform& rect, int edge, glm::vec2 end, float duration) {
    return Vertical(edge) ? eng::DoAnchorPosY(rect, end.y, duration)
                          : eng::DoAnchorPosX(rect, end.x, duration);
}
} // namespace

// Expects StartAnimIn to have stopped old tweens and reset the window. The start position and zero
// alpha are applied at once, not after the delay, so the panel waits out of view until delayAnimIn
// has passed.
void PanelAnim::SlideIn(Edge edge) {
    const int e = static_cast<int>(edge);
    if (eng::CanvasGroup* group = rootGraphic.Get()) {
        group->alpha = 0.0f;
        // The fade ends before the slide does: with an animInTime of 0.4 s it takes 0.3 s. The
        // slide alone reports completion.
        eng::DoFade(*group, 1.0f, animInTime * kFadeShare).SetDelay(delayAnimIn).SetUnscaledTime(unscaleTime);
    }
    eng::Tween move;
    if (eng::RectTransform* window = popup.Get()) {
        const glm::vec2 rest(_initLocalPosition);
        window->anchoredPosition = rest + Along(e, WindowDistance(edge));
        move = MoveAxis(*window, e, rest, animInTime);
    } else if (eng::Transform* canvasTransform = PanelCanvas()) {
        eng::RectTransform* canvas = RectOf(*canvasTransform);
        if (!canvas) return;
        const glm::vec2 screen = ScreenInUnits(*canvas);
        // With no window, the whole canvas starts one full screen away and moves to the centre of
        // its layer, anchored position zero.
        canvas->anchoredPosition = Along(e, Vertical(e) ? screen.y : screen.x);
        move = MoveAxis(*canvas, e, glm::vec2(0.0f), animInTime);
    } else {
        return;
    }
    // The tween moves another object and may finish after this component is gone, hence the Ref
    // checked in the callback.
    eng::Ref<PanelAnim> self(this);
    move.SetDelay(delayAnimIn)
        .SetEase(EaseOf(animInEasingType, animInCurve))
        .SetUnscaledTime(unscaleTime)
        .OnComplete([self] {
            if (PanelAnim* anim = self.Get()) anim->OnAnimInComplete();
        });
}

// Unlike SlideIn, this has no delay. The window travels fully past the edge, measured from the
// resting place StartAnimOut has just restored.
void PanelAnim::SlideOut(Edge edge) {
    const int e = static_cast<int>(edge);
    if (eng::CanvasGroup* group = rootGraphic.Get()) {
        group->alpha = 1.0f;
        eng::DoFade(*group, 0.0f, animOutTime * kFadeShare).SetUnscaledTime(unscaleTime);
    }
    eng::Tween move;
    if (eng::RectTransform* window = popup.Get()) {
        const glm::vec2 rest(_initLocalPosition);
        move = MoveAxis(*window, e, rest + Along(e, WindowDistance(edge)), animOutTime);
    } else if (eng::Transform* canvasTransform = PanelCanvas()) {
        eng::RectTransform* canvas = RectOf(*canvasTransform);
        if (!canvas) return;
        const glm::vec2 screen = ScreenInUnits(*canvas);
        // The canvas covers just a quarter of the screen, 320 of 1280 units, so it is the fade and
        // the final Hide that make the panel disappear.
        move = MoveAxis(*canvas, e, Along(e, kOutShare * (Vertical(e) ? screen.y : screen.x)), animOutTime);
    } else {
        return;
    }
    eng::Ref<PanelAnim> self(this);
    move.SetEase(EaseOf(animOutEasingType, animOutCurve)).SetUnscaledTime(unscaleTime).OnComplete([self] {
        if (PanelAnim* anim = self.Get()) anim->OnAnimOutComplete();
    });
}

void PanelAnim::StartAnimIn() {
    eng::Transform* canvasTransform = PanelCanvas();
    // An interrupted fade may have left the group half transparent. Full alpha is the resting
    // state here; the animations that fade in set it to 0 again below.
    if (eng::CanvasGroup* group = rootGraphic.Get()) {
        group->alpha = 1.0f;
        eng::TweenManager::Kill(group);
    }
    // Has to come before the switch, because SlideIn measures its distance from the window's
    // current place and size.
    if (eng::RectTransform* window = popup.Get()) {
        StopTweens(window->GetTransform());
        window->anchoredPosition = glm::vec2(_initLocalPosition);
        window->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    if (canvasTransform) {
        canvasTransform->SetLocalScale(glm::vec3(1.0f));
        StopTweens(*canvasTransform);
        // The canvas rests at the centre of its layer; put it back in case an out-animation
        // moved it and this in-animation does not.
        if (eng::RectTransform* canvas = RectOf(*canvasTransform); canvas && !popup && UsePopupAnim())
            canvas->anchoredPosition = glm::vec2(0.0f);
        if (UIPanel* panel = _target.Get()) eng::TweenManager::Kill(panel->root.Get(), true);
    }

    eng::Ref<PanelAnim> self(this);
    auto complete = [self] {
        if (PanelAnim* anim = self.Get()) anim->OnAnimInComplete();
    };
    switch (animIn) {
        case AnimInType::FromTop:
            SlideIn(Edge::Top);
            break;
        case AnimInType::FromBot:
            SlideIn(Edge::Bottom);
            break;
        case AnimInType::FromLeft:
            SlideIn(Edge::Left);
            break;
        case AnimInType::FromRight:
            SlideIn(Edge::Right);
            break;
        case AnimInType::FadeAlpha:
            // Here the fade is the main animation, so it takes the full animInTime, uses the
            // authored easing and reports completion. Without a group nothing starts and no
            // completion is reported.
            if (eng::CanvasGroup* group = rootGraphic.Get()) {
                group->alpha = 0.0f;
                eng::DoFade(*group, 1.0f, animInTime)
                    .SetDelay(delayAnimIn)
                    .SetEase(EaseOf(animInEasingType, animInCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(complete);
            }
            break;
        case AnimInType::FromScale: {
            if (eng::CanvasGroup* group = rootGraphic.Get()) {
                group->alpha = 0.0f;
                eng::DoFade(*group, 1.0f, animInTime * kFadeShare)
                    .SetDelay(delayAnimIn)
                    .SetUnscaledTime(unscaleTime);
            }
            // The window is scaled if there is one, otherwise the whole canvas.
            eng::Transform* scaled = popup ? &popup->GetTransform() : canvasTransform;
            if (!scaled) break;
            scaled->SetLocalScale(glm::vec3(initScale, initScale, 1.0f));
            // Both axes share the same delay and length and differ in easing only. Just the X
            // tween carries the callback, so that completion is reported once.
            if (separateAxisAnimIn) {
                eng::DoScaleX(*scaled, 1.0f, animInTime)
                    .SetDelay(delayAnimIn)
                    .SetEase(EaseOf(animInXAxisEasingType, animInXAxisCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(complete);
                eng::DoScaleY(*scaled, 1.0f, animInTime)
                    .SetDelay(delayAnimIn)
                    .SetEase(EaseOf(animInYAxisEasingType, animInYAxisCurve))
                    .SetUnscaledTime(unscaleTime);
            } else {
                eng::DoScale(*scaled, glm::vec3(1.0f), animInTime)
                    .SetDelay(delayAnimIn)
                    .SetEase(EaseOf(animInEasingType, animInCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(complete);
            }
            break;
        }
        // The panel simply stands at rest, and animInCompletedEvent is not raised.
        case AnimInType::None:
            break;
    }
}

void PanelAnim::StartAnimOut() {
    eng::Transform* canvasTransform = PanelCanvas();
    // Closing may interrupt the opening, so the window jumps to rest first; otherwise SlideOut
    // would measure from a point in mid-slide and add that distance to the resting position.
    if (eng::RectTransform* window = popup.Get()) {
        StopTweens(window->GetTransform());
        window->anchoredPosition = glm::vec2(_initLocalPosition);
        window->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    if (UIPanel* panel = _target.Get()) eng::TweenManager::Kill(panel->root.Get(), true);

    eng::Ref<PanelAnim> self(this);
    auto complete = [self] {
        if (PanelAnim* anim = self.Get()) anim->OnAnimOutComplete();
    };
    switch (animOut) {
        case AnimOutType::ToTop:
            SlideOut(Edge::Top);
            break;
        case AnimOutType::ToBot:
            SlideOut(Edge::Bottom);
            break;
        case AnimOutType::ToLeft:
            SlideOut(Edge::Left);
            break;
        case AnimOutType::ToRight:
            SlideOut(Edge::Right);
            break;
        case AnimOutType::FadeAlpha:
            // The same condition as in HidesWhenOutEnds: with no group there is no tween, hence no
            // Hide from here.
            if (eng::CanvasGroup* group = rootGraphic.Get()) {
                group->alpha = 1.0f;
                eng::DoFade(*group, 0.0f, animOutTime).SetUnscaledTime(unscaleTime).OnComplete(complete);
            }
            break;
        case AnimOutType::ToScale: {
            if (eng::CanvasGroup* group = rootGraphic.Get()) {
                group->alpha = 1.0f;
                eng::DoFade(*group, 0.0f, animOutTime * kFadeShare).SetUnscaledTime(unscaleTime);
            }
            eng::Transform* scaled = popup ? &popup->GetTransform() : canvasTransform;
            if (!scaled) break;
            scaled->SetLocalScale(glm::vec3(1.0f));
            // As on the way in, X alone reports completion, so the event and the Hide happen once.
            if (separateAxisAnimOut) {
                eng::DoScaleX(*scaled, targetScale, animOutTime)
                    .SetEase(EaseOf(animOutXAxisEasingType, animOutXAxisCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(complete);
                eng::DoScaleY(*scaled, targetScale, animOutTime)
                    .SetEase(EaseOf(animOutYAxisEasingType, animOutYAxisCurve))
                    .SetUnscaledTime(unscaleTime);
            } else {
                eng::DoScale(*scaled, glm::vec3(targetScale, targetScale, 1.0f), animOutTime)
                    .SetEase(EaseOf(animOutEasingType, animOutCurve))
                    .SetUnscaledTime(unscaleTime)
                    .OnComplete(complete);
            }
            break;
        }
        case AnimOutType::None:
            break;
    }
}

void PanelAnim::OnAnimInComplete() { animInCompletedEvent.Invoke(); }

// Listeners run before the panel is hidden. The panel is looked up after them, so one that is gone
// by then is skipped.
void PanelAnim::OnAnimOutComplete() {
    animOutCompletedEvent.Invoke();
    eng::TweenManager::Kill(this);
    if (UIPanel* panel = _target.Get()) panel->Hide();
}

void PanelAnim::OnDestroy() { eng::TweenManager::Kill(this); }
