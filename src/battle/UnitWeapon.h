#pragma once
// A fist: while armed, a contact with an enemy body part is reported to that unit's hit
// controller. Which bodies a fist can touch at all is decided by the physics layers.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class Rigidbody;
struct Collision;
} // namespace eng
class Unit;

class UnitWeapon : public eng::Behaviour {
public:
    eng::Ref<Unit> attacker;
    eng::Ref<eng::Rigidbody> rb;
    bool canAttack = false;

    // Lets the fist fall free: re-parented next to the attacker, physics on.
    void DetachWeapon();

    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    // `at`: where the fist met the other collider.
    void Touch(eng::Collider& other, const glm::vec3& at);
};
