#pragma once
// The melee unit's attack: turn to the target, punch with a random hand, then arm that fist
// and lunge; the fist is disarmed once the animator has left the punch.
#include <functional>

#include <glm/glm.hpp>

#include "battle/IAttackController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class Unit;
class UnitWeapon;

class LuffyAttackController : public eng::Behaviour, public IAttackController {
public:
    eng::Ref<Unit> unit;
    eng::Ref<UnitWeapon> leftWeapon;
    eng::Ref<UnitWeapon> rightWeapon;
    // Velocity change (world units per second) of the lunge toward the target.
    float attackForce = 6.0f;

    void Attack(const glm::vec3& targetPos, std::function<void()> onAttackComplete);
    bool IsAttacking() const override { return _isAttacking; }
    void InitWeapon() override;
    void Dead() override;
    // The hand of the last attack: 0 left, 1 right.
    int LastHand() const { return _lastHand; }

    void Update() override;
    void OnDestroy() override;

private:
    bool _isAttacking = false;
    int _lastHand = 0;
};

// The yaw-only rotation facing `dir`, keeping the pitch and roll of `current`.
glm::quat FacingRotation(const glm::quat& current, const glm::vec3& dir);
