#pragma once
// Tween shortcuts for rigid bodies. The tween's target is the Rigidbody (so
// TweenManager::Kill(&body) stops it) and it kills itself, without completing, once the
// body is destroyed. Each frame's value goes through MoveRotation / MovePosition, so a
// kinematic body sweeps (and pushes) and a dynamic one is placed, keeping its velocity.
//
// NOTE: the liveness check uses the tween's link; calling SetLink on one of these tweens
// replaces it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

namespace eng {

class Rigidbody;

// Turns the body to `endRotation` over `duration` seconds by spherical interpolation,
// the shorter way round.
Tween DoRotate(Rigidbody& body, const glm::quat& endRotation, float duration);
// Moves the body to a world position.
Tween DoMove(Rigidbody& body, const glm::vec3& endPosition, float duration);

} // namespace eng
