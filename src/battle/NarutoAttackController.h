#pragma once
// The ranged unit's attack: turn to the target, start the throw, and at the animation's
// release frame launch the held blade; a fresh blade comes from the pool for each attack.
#include "battle/IAttackController.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class Template;
class Transform;
} // namespace eng
class Unit;
class Shuriken;

class NarutoAttackController : public eng::Behaviour, public IAttackController {
public:
    eng::Ref<Unit> unit;
    const eng::Template* shurikenTemplate = nullptr;
    eng::Ref<eng::Transform> shurikenContainer;

    void Attack(eng::Transform& target);
    // The release frame: launches the held blade at the target.
    void Fire();
    bool IsAttacking() const override { return _isAttacking; }
    void InitWeapon() override;
    void Dead() override;
    Shuriken* HeldShuriken() const;

    void OnDestroy() override;

private:
    bool _isAttacking = false;
    eng::Ref<Shuriken> _shuriken;
    eng::Ref<eng::Transform> _target;
};

// Passes the throw animation's release event ("Attack") to the attack component.
class AssasinAnimationEventListener : public eng::Behaviour, public eng::IAnimationEventReceiver {
public:
    eng::Ref<NarutoAttackController> attackController;
    void Attack();
    bool OnAnimationEvent(std::string_view functionName, const eng::AnimationEventArgs& args) override;
};
