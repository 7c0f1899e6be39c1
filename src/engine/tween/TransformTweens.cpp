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

Tween Bind(Transform& transform, Tween tween) {
    return tween.SetTarget(&transform).SetLink([ref = Ref<Transform>(&transform)] { return static_cast<bool>(ref); });
}

Tween Vector(Transform& transform, Getter get, Setter set, const glm::vec3& end, float duration) {
    Ref<Transform> ref(&transform);
    return Bind(transform, TweenManager::To(
                               [ref, get] {
                                   const Transform* t = ref.Get();
                                   return t ? (t->*get)() : glm::vec3(0.0f);
                               },
                               [ref, set](glm::vec3 v) {
                                   if (Transform* t = ref.Get()) (t->*set)(v);
                               },
                               end, duration));
}

Tween Axis(Transform& transform, Getter get, Setter set, int axis, float end, float duration) {
    Ref<Transform> ref(&transform);
    return Bind(transform, TweenManager::To(
                               [ref, get, axis] {
                                   const Transform* t = ref.Get();
                                   return t ? (t->*get)()[axis] : 0.0f;
                               },
                               [ref, get, set, axis](float v) {
                                   Transform* t = ref.Get();
                                   if (!t) return;
                                   glm::vec3 value = (t->*get)();
                                   value[axis] = v;
                                   (t->*set)(value);
                               },
                               end, duration));
}

std::function<glm::quat()> ReadRotation(const Ref<Transform>& ref, QuatGetter get) {
    return [ref, get] {
        const Transform* t = ref.Get();
        return t ? (t->*get)() : glm::quat(1, 0, 0, 0);
    };
}

std::function<void(glm::quat)> WriteRotation(const Ref<Transform>& ref, QuatSetter set) {
    return [ref, set](glm::quat q) {
        if (Transform* t = ref.Get()) (t->*set)(q);
    };
}

Tween Euler(Transform& transform, QuatGetter get, QuatSetter set, const glm::vec3& end, float duration,
            RotateMode mode) {
    const Ref<Transform> ref(&transform);
    return Bind(transform, TweenManager::ToRotation(ReadRotation(ref, get), WriteRotation(ref, set), end, duration, mode));
}

Tween Slerp(Transform& transform, QuatGetter get, QuatSetter set, const glm::quat& end, float duration) {
    const Ref<Transform> ref(&transform);
    return Bind(transform, TweenManager::To(ReadRotation(ref, get), WriteRotation(ref, set), end, duration));
}

} // namespace

Tween DoMove(Transform& transform, const glm::vec3& endPosition, float duration) {
    return Vector(transform, &Transform::GetPosition, &Transform::SetPosition, endPosition, duration);
}

Tween DoLocalMove(Transform& transform, const glm::vec3& endPosition, float duration) {
    return Vector(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition, endPosition, duration);
}

Tween DoMoveX(Transform& transform, float endX, float duration) {
    return Axis(transform, &Transform::GetPosition, &Transform::SetPosition, 0, endX, duration);
}

Tween DoMoveY(Transform& transform, float endY, float duration) {
    return Axis(transform, &Transform::GetPosition, &Transform::SetPosition, 1, endY, duration);
}

Tween DoMoveZ(Transform& transform, float endZ, float duration) {
    return Axis(transform, &Transform::GetPosition, &Transform::SetPosition, 2, endZ, duration);
}

Tween DoLocalMoveX(Transform& transform, float endX, float duration) {
    return Axis(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition, 0, endX, duration);
}

Tween DoLocalMoveY(Transform& transform, float endY, float duration) {
    return Axis(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition, 1, endY, duration);
}

Tween DoLocalMoveZ(Transform& transform, float endZ, float duration) {
    return Axis(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition, 2, endZ, duration);
}

Tween DoScale(Transform& transform, const glm::vec3& endScale, float duration) {
    return Vector(transform, &Transform::GetLocalScale, &Transform::SetLocalScale, endScale, duration);
}

Tween DoScale(Transform& transform, float endScale, float duration) {
    return DoScale(transform, glm::vec3(endScale), duration);
}

Tween DoScaleX(Transform& transform, float endX, float duration) {
    return Axis(transform, &Transform::GetLocalScale, &Transform::SetLocalScale, 0, endX, duration);
}

Tween DoScaleY(Transform& transform, float endY, float duration) {
    return Axis(transform, &Transform::GetLocalScale, &Transform::SetLocalScale, 1, endY, duration);
}

Tween DoScaleZ(Transform& transform, float endZ, float duration) {
    return Axis(transform, &Transform::GetLocalScale, &Transform::SetLocalScale, 2, endZ, duration);
}

Tween DoRotate(Transform& transform, const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
    return Euler(transform, &Transform::GetRotation, &Transform::SetRotation, endEulerDegrees, duration, mode);
}

Tween DoLocalRotate(Transform& transform, const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
    return Euler(transform, &Transform::GetLocalRotation, &Transform::SetLocalRotation, endEulerDegrees, duration,
                 mode);
}

Tween DoRotate(Transform& transform, const glm::quat& endRotation, float duration) {
    return Slerp(transform, &Transform::GetRotation, &Transform::SetRotation, endRotation, duration);
}

Tween DoLocalRotate(Transform& transform, const glm::quat& endRotation, float duration) {
    return Slerp(transform, &Transform::GetLocalRotation, &Transform::SetLocalRotation, endRotation, duration);
}

} // namespace eng
