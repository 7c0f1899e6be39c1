/*
 * Builds tweens that drive a rigid body's rotation or position. Each shortcut gives
 * TweenManager::To a getter, a setter and an end value, then passes the tween through Bind, which
 * ties it to the body. The lambdas hold a Ref and look the body up on each call, so a call made
 * after the body is gone touches nothing.
 */
#include "engine/physics/RigidbodyTweens.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {
Tween Bind(Rigidbody& body, Tween tween) {
    // The predicate holds its own Ref, so it can be asked after the `body` reference has gone
    // stale.
    return tween.SetTarget(&body).SetLink([ref = Ref<Rigidbody>(&body)] { return static_cast<bool>(ref); });
}
} // namespace

Tween DoRotate(Rigidbody& body, const glm::quat& endRotation, float duration) {
    const Ref<Rigidbody> ref(&body);
    return Bind(body, TweenManager::To(
                          [ref] {
                              const Rigidbody* b = ref.Get();
                              // Identity rotation as a harmless start value; glm's constructor
                              // takes w first.
                              return b ? b->GetRotation() : glm::quat(1, 0, 0, 0);
                          },
                          [ref](glm::quat q) {
                              if (Rigidbody* b = ref.Get()) b->MoveRotation(q);
                          },
                          endRotation, duration));
}

Tween DoMove(Rigidbody& body, const glm::vec3& endPosition, float duration) {
    const Ref<Rigidbody> ref(&body);
    return Bind(body, TweenManager::To(
                          [ref] {
                              const Rigidbody* b = ref.Get();
                              return b ? b->GetPosition() : glm::vec3(0.0f);
                          },
                          [ref](glm::vec3 p) {
                              if (Rigidbody* b = ref.Get()) b->MovePosition(p);
                          },
                          endPosition, duration));
}

} // namespace eng
