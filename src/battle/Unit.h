#pragma once
// One fighter: its type and side, health, the damage formula and death.
#include "battle/IAttackController.h"
#include "battle/UnitSide.h"
#include "engine/core/Relay.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class Animator;
class BehaviorTree;
class GameObject;
class RagdollMixer;
class Rigidbody;
class Transform;
} // namespace eng
struct UnitConfig;
class UnitSpectateController;

class Unit : public ZelBehaviour {
public:
    // Set on the template.
    float size = 0.5f;
    eng::Ref<eng::GameObject> blueModel;
    eng::Ref<eng::GameObject> redModel;
    eng::Ref<eng::GameObject> deadModel;
    eng::Ref<eng::BehaviorTree> behaviorTree;
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::RagdollMixer> mixer;
    eng::Ref<eng::Transform> center;
    eng::Ref<eng::Transform> ragdollContainer;
    eng::Ref<UnitSpectateController> unitSpectateController;

    // Dispatched once when the unit dies.
    eng::Relay<> onDead;

    float Health() const { return _health; }
    UnitSide Side() const { return _side; }
    eng::Rigidbody* Rb() const { return rb.Get(); }
    float Size() const { return size; }
    eng::Animator* GetAnimator() const { return animator.Get(); }
    const UnitConfig* Config() const { return _unitConfig; }
    eng::RagdollMixer* Mixer() const { return mixer.Get(); }
    UnitSpectateController* SpectateController() const { return unitSpectateController.Get(); }
    eng::Transform* Center() const { return center.Get(); }
    // The attack component found at Init; null once that component has been destroyed.
    IAttackController* AttackController() const { return _attackComponent ? _attackController : nullptr; }

    // Called right after placement: type, side, models, layers, weapons.
    void Init(const UnitConfig& unitConfig, UnitSide unitSide);
    // Switches the AI on.
    void StartBattle();
    // Applies one hit's damage, reduced by this unit's armour and magic resistance (never
    // below 0); dies when health reaches 0 or less.
    void GetHit(float physicDmg, float magicDmg, bool& isDead);
    // The damage a hit of (physicDmg, magicDmg) deals against the given resistances.
    static float Damage(float physicDmg, float magicDmg, float armor, float magicResistance);

private:
    void Dead();

    UnitSide _side = UnitSide::Blue;
    float _health = 0;
    // NOTE: a record of the unit table the battle was given (the configuration manager's,
    // kept for the run, or the simulator's, kept for the battle), which outlives its units.
    const UnitConfig* _unitConfig = nullptr;
    // The attack interface and the component that implements it; the pointer is read only
    // through AttackController, while the component's handle answers.
    IAttackController* _attackController = nullptr;
    eng::Ref<eng::Component> _attackComponent;
};
