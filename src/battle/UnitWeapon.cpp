/*
 * Funnels collision and trigger events into Touch, which passes the attacker, the struck body and
 * the contact point to the hit controller found above the collider. Nothing here changes
 * canAttack, so its owner must arm and disarm the fist.
 */
#include "battle/UnitWeapon.h"

#include "battle/HitController.h"
#include "battle/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void UnitWeapon::DetachWeapon() {
    if (Unit* u = attacker.Get()) GetTransform().SetParent(u->GetTransform().GetParent(), true);
    if (eng::Rigidbody* body = rb.Get()) body->isKinematic = false;
}

void UnitWeapon::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.collider)
        Touch(*collision.collider,
              collision.contacts.empty() ? GetTransform().GetPosition() : collision.contacts.front().point);
}

// A trigger reports no contact point: the fist's own position is where it landed.
void UnitWeapon::OnTriggerEnter(eng::Collider& other) { Touch(other, GetTransform().GetPosition()); }

// Does not disarm after a hit, so several contacts while armed each call GetHit. Without an
// attacker, nothing is reported.
void UnitWeapon::Touch(eng::Collider& other, const glm::vec3& at) {
    if (!canAttack) return;
    Unit* u = attacker.Get();
    HitController* hit = other.GetComponentInParent<HitController>();
    eng::Rigidbody* body = other.GetGameObject().GetComponent<eng::Rigidbody>();
    if (u && hit && body) hit->GetHit(*u, *body, at);
}
