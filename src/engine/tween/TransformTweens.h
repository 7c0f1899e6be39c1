#pragma once
// Tween shortcuts for transforms. Each tween's target is the Transform (so
// TweenManager::Kill(&transform) stops them) and it holds the transform through a Ref: once
// the transform is destroyed the tween kills itself without completing (inside a sequence
// it just stops writing). Durations are seconds; the usual options chain on the result.
//
// NOTE: the liveness check uses the tween's link; calling SetLink on one of these tweens
// replaces it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

namespace eng {

class Transform;

// World and local position.
Tween DoMove(Transform& transform, const glm::vec3& endPosition, float duration);
Tween DoLocalMove(Transform& transform, const glm::vec3& endPosition, float duration);
// One axis of the world / local position; the other axes keep whatever they are meanwhile.
Tween DoMoveX(Transform& transform, float endX, float duration);
Tween DoMoveY(Transform& transform, float endY, float duration);
Tween DoMoveZ(Transform& transform, float endZ, float duration);
Tween DoLocalMoveX(Transform& transform, float endX, float duration);
Tween DoLocalMoveY(Transform& transform, float endY, float duration);
Tween DoLocalMoveZ(Transform& transform, float endZ, float duration);

// Local scale, per vector, uniformly, or one axis.
Tween DoScale(Transform& transform, const glm::vec3& endScale, float duration);
Tween DoScale(Transform& transform, float endScale, float duration);
Tween DoScaleX(Transform& transform, float endX, float duration);
Tween DoScaleY(Transform& transform, float endY, float duration);
Tween DoScaleZ(Transform& transform, float endZ, float duration);

// World / local rotation to Euler angles in degrees (see RotateMode), or to a rotation by
// spherical interpolation the shorter way.
Tween DoRotate(Transform& transform, const glm::vec3& endEulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(Transform& transform, const glm::vec3& endEulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DoRotate(Transform& transform, const glm::quat& endRotation, float duration);
Tween DoLocalRotate(Transform& transform, const glm::quat& endRotation, float duration);

} // namespace eng
