#pragma once
// A thrown projectile: held kinematic in the hand, launched on a ballistic arc to the
// target, armed for its first contact, which may hit a unit's body part and stick into
// the matching animated bone; back to its pool 3 s of game time after that contact.
#include "foundation/ZelBehaviour.h"

namespace eng {
class Collider;
class ConstantForce;
class Rigidbody;
struct Collision;
} // namespace eng
class Unit;

class UnitProjectile : public ZelBehaviour {
public:
    eng::Ref<Unit> attacker;
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<eng::Collider> col;
    eng::Ref<eng::ConstantForce> constForce;
    // Launch elevation in degrees above the horizontal.
    float shotAngle = 45.0f;
    bool canAttack = false;

    // Rides in the hand of `unit`: kinematic, collider off.
    virtual void Init(Unit& unit);
    // Drops out of the hand: next to the attacker, physics and collider on.
    void DetachWeapon();
    // Launches at `target`; false (the projectile stays in the hand) when no arc at
    // shotAngle reaches it. Arms the projectile either way.
    virtual bool Fire(eng::Transform& target);
    virtual void StickToBone(eng::Transform& bone);

    // Launch speed squared for the arc from p to t at the given elevation and vertical
    // acceleration g (negative pulls down); not positive when no arc reaches.
    static float LaunchSpeedSquared(const glm::vec3& p, const glm::vec3& t, float shotAngleDegrees, float g);

    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnDestroy() override;

protected:
    virtual void OnContact(eng::Collider& other);
};
