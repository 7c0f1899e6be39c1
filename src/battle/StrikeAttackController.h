#pragma once
// The base of the attack families that strike at one moment of their animation: the unit
// turns to the target (0.2 s), the attack animation starts, and `windUp` seconds of game
// time later Strike runs once with the direction fixed when the attack began. The attack is
// in progress (IsAttacking) from Attack until the strike has run; death cancels it.
//
// Every hit goes through the struck unit's HitController, so damage, knock-back, the lock
// per attacker and the ragdoll deaths are those of every other attack. Which units a strike
// can reach is decided by the physics layers: the areas look only at the layers the side's
// weapon layer collides with (WeaponMask), never at the units' sides.
#include <vector>

#include <glm/glm.hpp>

#include "battle/IAttackController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class Collider;
class Rigidbody;
} // namespace eng
class HitController;
class Unit;

class StrikeAttackController : public eng::Behaviour, public IAttackController {
public:
    eng::Ref<Unit> unit;
    // Seconds of game time from the start of the animation to the strike.
    float windUp = 0.3f;

    // Starts an attack on `target` (ignored while one is in progress).
    void Attack(Unit& target);
    bool IsAttacking() const override { return _isAttacking; }
    void InitWeapon() override {}
    void Dead() override;
    // Number of strikes this component has made (tests, statistics).
    int Strikes() const { return _strikes; }

    void OnDestroy() override;

    // A unit reached by an area: its hit controller and the body part nearest to the point
    // the area was measured from.
    struct Reached {
        HitController* hit = nullptr;
        eng::Rigidbody* body = nullptr;
        float distance = 0;
    };
    // The living units with a hit controller that have a listed body part within `radius`
    // of `point` on the layers of `mask`, each once with its nearest part, nearest first.
    static void UnitsInSphere(const glm::vec3& point, float radius, uint32_t mask, std::vector<Reached>& out);

protected:
    // The strike: dir is the horizontal direction to the target when the attack began (zero
    // when the target stood exactly above or below); target may be gone by now.
    virtual void Strike(const glm::vec3& dir, Unit* target) = 0;
    // The collision mask of the owner's weapon layer: what its weapons can touch.
    uint32_t WeaponMask() const;

private:
    bool _isAttacking = false;
    int _strikes = 0;
    glm::vec3 _dir{0.0f};
    eng::Ref<Unit> _target;
};
