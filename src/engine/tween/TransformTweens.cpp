/*
 * Builds tweens that drive a Transform's position, scale or rotation. The public functions only
 * choose a getter and setter pair, and for single axes a component index; the templates wrap these
 * in accessors, pass them to TweenManager, and finish in Bind. The accessors hold a Ref and check
 * it on each use, so a tween that outlives its Transform does not touch it.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {

using Getter = glm::vec3 (Transform::*)() const;
using Setter = void (Transform::*)(const glm::vec3&);
using QuatGetter = glm::quat (Transform::*)() const;
using QuatSetter = void (Transform::*)(const glm::quat&);

// Common last step for the tweens built here. The target is the Transform's address, so tweens
// made for the same Transform share one target. The link condition holds its own Ref and turns
// false once that Ref no longer resolves.
Tween Bind(Transform& transform, Tween tween) {
    return tween.SetTarget(&transform).SetLink([ref = Ref<Transform>(&transform)] {
        return static_cast<bool>(ref);
    });
}

// The accessors are template arguments rather than captures: a capture of a Ref and a
// member pointer would not fit std::function's inline buffer and would allocate per tween.
template <Getter get, Setter set>
Tween Vector(Transform& transform, const glm::vec3& end, float duration) {
    // Captured by value below, because the lambdas outlive this call. If the Transform is gone,
    // reading gives a zero vector and writing does nothing.
    Ref<Transform> ref(&transform);
    return Bind(transform, TweenManager::To(
                               [ref] {
                                   const Transform* t = ref.Get();
                                   return t ? (t->*get)() : glm::vec3(0.0f);
                               },
                               [ref](glm::vec3 v) {
                                   if (Transform* t = ref.Get()) (t->*set)(v);
                               },
                               end, duration));
}

template <Getter get, Setter set, int axis>
Tween Axis(Transform& transform, float end, float duration) {
    // The same scheme as Vector, but the tweened value is a single float taken from one component.
    Ref<Transform> ref(&transform);
    return Bind(transform, TweenManager::To(
                               [ref] {
                                   const Transform* t = ref.Get();
                                   return t ? (t->*get)()[axis] : 0.0f;
                               },
                               [ref](float v) {
                                   Transform* t = ref.Get();
                                   if (!t) return;
                                   // The whole vector is read again at each write and only one
                                   // component replaced, so tweens on other axes of the same
                                   // Transform can run alongside. With axis 0, a current value of
                                   // (1, 2, 3) and v = 5, it writes (5, 2, 3).
                                   glm::vec3 value = (t->*get)();
                                   value[axis] = v;
                                   (t->*set)(value);
                               },
                               end, duration));
}

// The returned function keeps a copy of the Ref, although the parameter is a reference. Without a
// Transform it gives the identity rotation; glm's constructor takes w first.
template <QuatGetter get>
std::function<glm::quat()> ReadRotation(const Ref<Transform>& ref) {
    return [ref] {
        const Transform* t = ref.Get();
        return t ? (t->*get)() : glm::quat(1, 0, 0, 0);
    };
}

// Counterpart of ReadRotation; writes are dropped once the Transform is gone.
template <QuatSetter set>
std::function<void(glm::quat)> WriteRotation(const Ref<Transform>& ref) {
    return [ref](glm::quat q) {
        if (Transform* t = ref.Get()) (t->*set)(q);
    };
}

// For ends given as Euler angles. The end goes to ToRotation as angles, together with the mode,
// rather than being turned into a quaternion here.
template <QuatGetter get, QuatSetter set>
Tween Euler(Transform& transform, const glm::vec3& end, float duration, RotateMode mode) {
    const Ref<Transform> ref(&transform);
    return Bind(transform, TweenManager::ToRotation(ReadRotation<get>(ref), WriteRotation<set>(ref), end,
                                                    duration, mode));
}

// For ends given as a quaternion, which select the quaternion form of TweenManager::To; no
// RotateMode applies.
template <QuatGetter get, QuatSetter set>
Tween Slerp(Transform& transform, const glm::quat& end, float duration) {
    const Ref<Transform> ref(&transform);
    return Bind(transform, TweenManager::To(ReadRotation<get>(ref), WriteRotation<set>(ref), end, duration));
}

} // namespace

// The getter and setter must belong together: the tween reads through one and writes through the
// other, so mixing GetPosition with SetLocalPosition would make a Transform jump when the two
// values differ.
Tween DoMove(Transform& transform, const glm::vec3& endPosition, float duration) {
    return Vector<&Transform::GetPosition, &Transform::SetPosition>(transform, endPosition, duration);
}

Tween DoLocalMove(Transform& transform, const glm::vec3& endPosition, float duration) {
    return Vector<&Transform::GetLocalPosition, &Transform::SetLocalPosition>(transform, endPosition,
                                                                              duration);
}

// The last template argument is the component index: 0 for x, 1 for y and 2 for z, here and in the
// other single-axis functions.
Tween DoMoveX(Transform& transform, float endX, float duration) {
    return Axis<&Transform::GetPosition, &Transform::SetPosition, 0>(transform, endX, duration);
}

Tween DoMoveY(Transform& transform, float endY, float duration) {
    return Axis<&Transform::GetPosition, &Transform::SetPosition, 1>(transform, endY, duration);
}

Tween DoMoveZ(Transform& transform, float endZ, float duration) {
    return Axis<&Transform::GetPosition, &Transform::SetPosition, 2>(transform, endZ, duration);
}

// The end is compared with the local position, so it is not interchangeable with the value given
// to DoMoveX.
Tween DoLocalMoveX(Transform& transform, float endX, float duration) {
    return Axis<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 0>(transform, endX, duration);
}

Tween DoLocalMoveY(Transform& transform, float endY, float duration) {
    return Axis<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 1>(transform, endY, duration);
}

Tween DoLocalMoveZ(Transform& transform, float endZ, float duration) {
    return Axis<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 2>(transform, endZ, duration);
}

// Scale is tweened through the local accessors only; there is no second variant as there is for
// position and rotation.
Tween DoScale(Transform& transform, const glm::vec3& endScale, float duration) {
    return Vector<&Transform::GetLocalScale, &Transform::SetLocalScale>(transform, endScale, duration);
}

// The number fills all three components, so a Transform scaled (1, 2, 1) and sent to 2 ends at (2,
// 2, 2), with y unchanged.
Tween DoScale(Transform& transform, float endScale, float duration) {
    return DoScale(transform, glm::vec3(endScale), duration);
}

// Leaves the other two scale components as they are at each write, so it can be joined with
// DoScaleY or DoScaleZ.
Tween DoScaleX(Transform& transform, float endX, float duration) {
    return Axis<&Transform::GetLocalScale, &Transform::SetLocalScale, 0>(transform, endX, duration);
}

Tween DoScaleY(Transform& transform, float endY, float duration) {
    return Axis<&Transform::GetLocalScale, &Transform::SetLocalScale, 1>(transform, endY, duration);
}

Tween DoScaleZ(Transform& transform, float endZ, float duration) {
    return Axis<&Transform::GetLocalScale, &Transform::SetLocalScale, 2>(transform, endZ, duration);
}

// The type of the end value picks the overload: a vec3 is read as angles in degrees and follows
// `mode`, a quaternion takes the overload below.
Tween DoRotate(Transform& transform, const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
    return Euler<&Transform::GetRotation, &Transform::SetRotation>(transform, endEulerDegrees, duration,
                                                                   mode);
}

Tween DoLocalRotate(Transform& transform, const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
    return Euler<&Transform::GetLocalRotation, &Transform::SetLocalRotation>(transform, endEulerDegrees,
                                                                             duration, mode);
}

Tween DoRotate(Transform& transform, const glm::quat& endRotation, float duration) {
    return Slerp<&Transform::GetRotation, &Transform::SetRotation>(transform, endRotation, duration);
}

// Reads and writes the local rotation at both ends, so `endRotation` must be given in that same
// space.
Tween DoLocalRotate(Transform& transform, const glm::quat& endRotation, float duration) {
    return Slerp<&Transform::GetLocalRotation, &Transform::SetLocalRotation>(transform, endRotation,
                                                                             duration);
}

} // namespace eng
