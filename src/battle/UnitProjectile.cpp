/*
 * Solves for the speed that carries a throw at a fixed elevation onto its target, then launches by
 * writing that velocity into the rigid body. Fire and OnContact work through canAttack: Fire sets
 * it, and the first contact clears it, so later bounces do nothing. Collision and trigger events
 * both end in OnContact, which reports the hit, pins the projectile to a bone and schedules its
 * return to the pool. Init has to come before Fire, because attacker supplies both the new parent
 * on release and the credit for the hit.
 */
#include "battle/UnitProjectile.h"

#include <cmath>

#include "battle/HitController.h"
#include "battle/Unit.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "foundation/SimplePool.h"

void UnitProjectile::Init(Unit& unit) {
    attacker = &unit;
    if (auto* b = rb.Get()) b->isKinematic = true;
    if (auto* c = col.Get()) c->SetEnabled(false);
}

void UnitProjectile::DetachWeapon() {
    if (Unit* u = attacker.Get()) Transform().SetParent(u->GetTransform().GetParent(), true);
    if (auto* b = rb.Get()) b->isKinematic = false;
    if (auto* c = col.Get()) c->SetEnabled(true);
}

// Solves the ballistic equation for v², with d the horizontal distance and h the drop from p to t.
// With d = 10, h = 0, 45 degrees and g = -10, the denominator is -10 and v² is -1000 / -10 = 100,
// a speed of 10. With the target 12 higher, h + d·tan is -2 and the result is -500: no arc.
float UnitProjectile::LaunchSpeedSquared(const glm::vec3& p, const glm::vec3& t, float shotAngleDegrees,
                                         float g) {
    const float theta = shotAngleDegrees * 3.1415927f / 180.0f;
    const float d = std::sqrt((p.x - t.x) * (p.x - t.x) + (p.z - t.z) * (p.z - t.z));
    const float h = p.y - t.y;
    const float denominator = std::cos(theta) * (std::cos(theta) * ((h + d * std::tan(theta)) * -2.0f));
    if (denominator == 0.0f) return 0.0f;
    return d * (d * g) / denominator;
}

bool UnitProjectile::Fire(eng::Transform& target) {
    const glm::vec3 p = Transform().GetPosition();
    const glm::vec3 t = target.GetPosition();
    const float g = eng::Physics::GetGravity().y + (constForce ? constForce->force.y : 0.0f);
    const float v2 = LaunchSpeedSquared(p, t, shotAngle, g);
    bool launched = false;
    // The first test rejects negative, zero and NaN results, the second an infinite one, so the
    // square root below gets a usable number.
    if (v2 > 0 && std::isfinite(v2)) {
        glm::vec3 flat(t.x - p.x, 0, t.z - p.z);
        const float fl = glm::length(flat);
        flat = fl > 1e-5f ? flat / fl : glm::vec3(0.0f);
        glm::vec3 launch(flat.x, std::tan(shotAngle * 3.1415927f / 180.0f), flat.z);
        const float ll = glm::length(launch);
        launch = ll > 1e-5f ? launch / ll : glm::vec3(0.0f);
        // Released before the velocity is written, so the body is no longer kinematic when it
        // receives it. The start position p was read beforehand and is put back afterwards, which
        // keeps the arc starting where it was solved.
        DetachWeapon();
        Transform().SetPosition(p);
        if (glm::dot(launch, launch) > 0)
            Transform().SetRotation(eng::LookRotation(launch, glm::vec3(0, 1, 0)));
        if (auto* b = rb.Get()) {
            b->SetPosition(p);
            b->SetRotation(Transform().GetRotation());
            b->velocity = std::sqrt(v2) * launch;
            b->angularVelocity = glm::vec3(0.0f);
        }
        launched = true;
    }
    canAttack = true;
    return launched;
}

void UnitProjectile::StickToBone(eng::Transform& bone) {
    Transform().SetParent(&bone, true);
    Transform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* b = rb.Get()) b->isKinematic = true;
    if (auto* c = col.Get()) c->SetEnabled(false);
}

void UnitProjectile::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.collider) OnContact(*collision.collider);
}

void UnitProjectile::OnTriggerEnter(eng::Collider& other) { OnContact(other); }

void UnitProjectile::OnContact(eng::Collider& other) {
    if (!canAttack) return;
    HitController* hit = other.GetComponentInParent<HitController>();
    eng::Rigidbody* body = other.GetGameObject().GetComponent<eng::Rigidbody>();
    Unit* thrower = attacker.Get();
    if (hit && body && hit->GetUnit()) {
        eng::RagdollMixer* mixer = hit->GetUnit()->Mixer();
        // The contact is with a physics body, but the projectile has to follow the matching
        // animated bone; without one it neither hits nor sticks. If the thrower is gone it still
        // sticks, but no hit is reported.
        if (eng::Transform* bone = mixer ? mixer->GetAnimatedBone(body->GetTransform()) : nullptr) {
            if (thrower) hit->GetHit(*thrower, *body, Transform().GetPosition());
            StickToBone(*bone);
        }
    }
    canAttack = false;
    eng::Ref<eng::GameObject> self(&GetGameObject());
    // The weak reference covers the object vanishing within the delay, and the tween target lets
    // OnDestroy cancel the call.
    eng::TweenManager::DelayedCall(3.0f, [self] {
        if (eng::GameObject* g = self.Get()) SimplePool::Despawn(g);
    }).SetTarget(this);
}

void UnitProjectile::OnDestroy() { eng::TweenManager::Kill(this); }
