/*
 * Moves a content rect under a view rect by writing its anchoredPosition, driven by drags, by
 * per-frame motion and by normalized positions that callers set. The drag hooks record the start
 * of a drag and follow the pointer; LateUpdate does the spring, the glide, the speed estimate and
 * the change event. These paths start from UpdateBounds, which puts both boxes in view space, and
 * CalculateOffset turns the boxes into the correction that closes a gap at an edge. While
 * _dragging is set, LateUpdate measures the speed instead of applying it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// How far content dragged `overStretching` past its edge actually moves: ever less the
// further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows towards viewSize as the pull grows: with a view of 100, a pull of 100 gives (1 - 1 /
    // 1.55) * 100, about 35. The last factor restores the sign that abs removed.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the classic game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        // Comes out as 0, since output now equals target. The division needs a non-zero deltaTime,
        // which LateUpdate ensures by its dt > 0 check.
        velocity = (output - target) / deltaTime;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::GetViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(GetGameObject());
}

// With no view rect or no content the boxes are left as passed in, which is all zeros for the
// default Bounds the callers use.
void ScrollRect::UpdateBounds(Bounds& view, Bounds& contentBounds) const {
    const RectTransform* viewRect = GetViewRect();
    RectTransform* c = content.Get();
    if (!viewRect || !c) return;
    const Rect vr = viewRect->GetRect();
    view = {vr.Min(), vr.Max()};
    c->SyncTransform();
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    const Transform& vt = viewRect->GetTransform();
    // Starts inverted so that the first corner replaces both values. All four corners are needed
    // because the content may be rotated or scaled relative to the view.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p(vt.InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 size = hi - lo;
    glm::vec2 centre = (lo + hi) * 0.5f;
    const glm::vec2 excess = view.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] <= 0) continue;
        // Example: view 0 to 100, content 60 to 100 with pivot 1. The excess is 60, so the centre
        // goes from 80 to 50 and the box becomes 0 to 100, which leaves no gap to correct.
        centre[axis] -= excess[axis] * (c->pivot[axis] - 0.5f);
        size[axis] = view.Size()[axis];
    }
    contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

glm::vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& contentBounds,
                                      glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    const glm::vec2 min = contentBounds.min + delta;
    const glm::vec2 max = contentBounds.max + delta;
    if (horizontal) {
        const float maxOffset = view.max.x - max.x;
        const float minOffset = view.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float maxOffset = view.max.y - max.y;
        const float minOffset = view.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// An axis that is switched off keeps its present coordinate, so callers may compute both axes
// without checking the flags.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    c->SyncTransform();
}

bool ScrollRect::LocalPointerPosition(const PointerEventData& eventData, glm::vec2& local) const {
    const RectTransform* viewRect = GetViewRect();
    return viewRect && viewRect->ScreenPointToLocalPoint(eventData.position, local);
}

// Pressing on gliding content stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content) return;
    // Measured from where the finger went down, so the content stays under it.
    const RectTransform* viewRect = GetViewRect();
    // When the press point cannot be mapped, _dragging stays false and the OnDrag calls that
    // follow do nothing.
    if (!viewRect || !viewRect->ScreenPointToLocalPoint(eventData.pressPosition, _pointerStart)) return;
    _contentStart = content->anchoredPosition;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !IsActiveAndEnabled() || !content) return;
    glm::vec2 local;
    if (!LocalPointerPosition(eventData, local)) return;
    Bounds view, contentBounds;
    UpdateBounds(view, contentBounds);
    // Computed from the start of the drag each time, not from the last position, so the
    // rubber-band shortening does not add up from event to event.
    glm::vec2 position = _contentStart + (local - _pointerStart);
    // The boxes were measured at the current anchoredPosition, so the delta is the step from there
    // to the wanted position.
    const glm::vec2 offset = CalculateOffset(view, contentBounds, position - content->anchoredPosition);
    // Puts the content exactly on its edge. Elastic then gives back a reduced part of the pull, so
    // the content still shows a gap, but a smaller one than the pointer asked for.
    position += offset;
    if (movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view.Size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnDisable() {
    _dragging = false;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds view, contentBounds;
    UpdateBounds(view, contentBounds);
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0) {
        const glm::vec2 offset = CalculateOffset(view, contentBounds, glm::vec2(0.0f));
        if (!_dragging && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
            glm::vec2 position = c->anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                // Past an edge the spring takes over the axis and starts from the current
                // velocity, so a glide that crosses the edge carries on into it before coming
                // back.
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity[axis];
                    position[axis] =
                        SmoothDamp(c->anchoredPosition[axis], c->anchoredPosition[axis] + offset[axis], speed,
                                   elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    velocity[axis] = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the slowdown independent of the frame rate: at
                    // 0.135, two steps of 0.5 s keep about 0.367 each, which is 0.135 together.
                    velocity[axis] *= std::pow(decelerationRate, dt);
                    if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                    position[axis] += velocity[axis] * dt;
                } else {
                    velocity[axis] = 0;
                }
            }
            // The glide may have stepped over an edge in this frame, so the new position is
            // checked again before it is applied.
            if (movementType == MovementType::Clamped)
                position += CalculateOffset(view, contentBounds, position - c->anchoredPosition);
            SetContentAnchoredPosition(position);
        }
        if (_dragging && inertia && _hasPrevious) {
            const glm::vec2 newVelocity = (c->anchoredPosition - _previousPosition) / dt;
            // Blends in the speed of this frame to smooth out uneven pointer events: a dt of 0.02
            // gives it a weight of 0.2. From 0.1 s on it replaces the old speed outright.
            velocity += (newVelocity - velocity) * std::min(1.0f, dt * 10.0f);
        }
    }
    // Compares with the last frame, so moves made by SetNormalizedPosition or by other code are
    // reported too, even when dt is 0. The first pass only stores the position and sends no event.
    if (!_hasPrevious || c->anchoredPosition != _previousPosition) {
        if (_hasPrevious) onValueChanged.Invoke(GetNormalizedPosition());
        _previousPosition = c->anchoredPosition;
        _hasPrevious = true;
    }
}

glm::vec2 ScrollRect::GetNormalizedPosition() const {
    Bounds view, contentBounds;
    UpdateBounds(view, contentBounds);
    glm::vec2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // Example: view 0 to 100 and content -150 to 150 give hidden = 200 and a result of 150 /
        // 200 = 0.75. Content smaller than the view was grown to its size, so nothing is hidden
        // and the result is 0 or 1.
        const float hidden = contentBounds.Size()[axis] - view.Size()[axis];
        if (hidden <= 0)
            result[axis] = view.min[axis] > contentBounds.min[axis] ? 1.0f : 0.0f;
        else
            result[axis] = (view.min[axis] - contentBounds.min[axis]) / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds view, contentBounds;
    UpdateBounds(view, contentBounds);
    glm::vec2 anchored = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float hidden = contentBounds.Size()[axis] - view.Size()[axis];
        // The inverse of GetNormalizedPosition: 0.75 with 200 hidden and a view starting at 0 asks
        // for a content minimum of -150. The position is not clamped, so values outside 0 to 1
        // place the content past its edge.
        const float wantedMin = view.min[axis] - position[axis] * hidden;
        anchored[axis] += wantedMin - contentBounds.min[axis];
        velocity[axis] = 0;
    }
    c->anchoredPosition = anchored;
    c->SyncTransform();
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({GetNormalizedPosition().x, value});
}

} // namespace eng
