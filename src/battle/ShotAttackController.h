#pragma once
// A fast straight shot (a bow, a wand): the unit holds a projectile from the pool in its
// hand and, at the strike, launches it straight at the target's aim point (Unit::Center).
// The next attack takes a fresh one. The unit type's shotSpeed, when set, replaces the
// projectile's own speed. A target gone before the strike keeps the projectile in the hand.
#include "battle/StrikeAttackController.h"

namespace eng {
class Template;
class Transform;
} // namespace eng
class Arrow;

class ShotAttackController : public StrikeAttackController {
public:
    // The projectile template (its instance carries an Arrow), pooled by SimplePool.
    const eng::Template* projectileTemplate = nullptr;
    // The holding point in the hand.
    eng::Ref<eng::Transform> projectileContainer;
    // Launch speed in world units per second.
    float speed = 28.0f;

    // The speed in force for the owner's type.
    float Speed() const;

    // Takes a projectile from the pool into the hand, on the side's weapon layer, unless one
    // is held.
    void InitWeapon() override;
    // Cancels the attack and drops a held projectile.
    void Dead() override;
    Arrow* HeldProjectile() const { return _projectile.Get(); }

protected:
    void Strike(const glm::vec3& dir, Unit* target) override;

private:
    eng::Ref<Arrow> _projectile;
};
