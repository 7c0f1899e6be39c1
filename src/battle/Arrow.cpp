/*
 * Launches a pooled projectile in a straight line at a set speed and sees that it does not fly on
 * forever. Init and StickToBone switch the trail off while the arrow is held or stuck, and Fire
 * switches it on. Each launch raises a counter that its delayed despawn checks later.
 */
#include "battle/Arrow.h"

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenManager.h"
#include "foundation/SimplePool.h"

void Arrow::Init(Unit& unit) {
    UnitProjectile::Init(unit);
    if (eng::Rigidbody* b = rb.Get()) b->useGravity = false;
    if (eng::TrailRenderer* t = trail.Get()) t->emitting = false;
}

void Arrow::StickToBone(eng::Transform& bone) {
    UnitProjectile::StickToBone(bone);
    if (eng::TrailRenderer* t = trail.Get()) t->emitting = false;
}

bool Arrow::Fire(eng::Transform& target) {
    canAttack = true;
    const glm::vec3 p = Transform().GetPosition();
    glm::vec3 dir = target.GetPosition() - p;
    const float len = glm::length(dir);
    if (len <= 1e-5f) return false;
    dir /= len;
    // The start point was read before detaching and is written back here, so the shot leaves from
    // where its direction was measured.
    DetachWeapon();
    Transform().SetPosition(p);
    Transform().SetRotation(eng::LookRotation(dir, glm::vec3(0, 1, 0)));
    if (eng::Rigidbody* b = rb.Get()) {
        b->useGravity = false;
        b->SetPosition(p);
        b->SetRotation(Transform().GetRotation());
        b->velocity = dir * speed;
        b->angularVelocity = glm::vec3(0.0f);
    }
    if (eng::TrailRenderer* t = trail.Get()) {
        t->Clear();
        t->emitting = true;
    }
    const int flight = ++_flight;
    eng::Ref<Arrow> self(this);
    eng::TweenManager::DelayedCall(maxFlightTime, [self, flight] {
        Arrow* a = self.Get();
        // With flights 3 and 4 in the air one after the other, flight 3's call finds 4 in the
        // counter and does nothing.
        if (a && a->_flight == flight && a->canAttack) SimplePool::Despawn(&a->GetGameObject());
    }).SetTarget(this);
    return true;
}
