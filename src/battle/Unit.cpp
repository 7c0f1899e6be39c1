/*
 * Carries a fighter from placement to death. Init binds it to a type and a side and finds its
 * attack component, StartBattle enables the behaviour tree, and GetHit lowers health and calls
 * Dead once none is left. Dead turns the upright body into a ragdoll, cancels the attack and then
 * tells the listeners.
 */
#include "battle/Unit.h"

#include "camera/UnitSpectateController.h"
#include "engine/ai/BehaviorTree.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/AnimatorParam.h"
#include "foundation/LayerName.h"
#include "foundation/Utils.h"
#include "game/UnitConfig.h"

float Unit::Damage(float physicDmg, float magicDmg, float armor, float magicResistance) {
    // Armour and resistance are percentages, each taken off its own kind of damage: 30 physical
    // and 10 magic against 50 and 20 give 40 - (15 + 2) = 23.
    const float damage =
        (physicDmg + magicDmg) - (armor / 100 * physicDmg + magicResistance / 100 * magicDmg);
    // Values above 100 would turn the damage negative and heal the unit.
    return damage < 0 ? 0 : damage;
}

void Unit::Init(const UnitConfig& unitConfig, UnitSide unitSide) {
    _unitConfig = &unitConfig;
    _side = unitSide;
    _health = unitConfig.maxHealth;
    if (auto* m = blueModel.Get()) m->SetActive(unitSide == UnitSide::Blue);
    if (auto* m = redModel.Get()) m->SetActive(unitSide == UnitSide::Red);
    if (auto* m = deadModel.Get()) m->SetActive(false);
    const bool red = unitSide == UnitSide::Red;
    // Strikes choose their victims by layer, so these assignments are what puts the unit on its
    // side for the physics queries.
    if (auto* container = ragdollContainer.Get())
        Utils::SetLayerRecursively(*container, red ? LayerName::RedRagdoll : LayerName::BlueRagdoll);
    if (auto* body = rb.Get())
        Utils::SetLayer(body->GetTransform(), red ? LayerName::RedUnit : LayerName::BlueUnit);
    if (auto* spectate = unitSpectateController.Get())
        spectate->SetSpectating(false, rb ? &rb->GetTransform() : nullptr);
    _attackController = nullptr;
    _attackComponent = nullptr;
    // The first component that implements the interface wins. The interface is not itself a
    // component, hence the cast and the separate handle, which tells whether the raw pointer may
    // still be used.
    for (size_t i = 0; i < GetGameObject().ComponentCount(); ++i) {
        eng::Component& component = GetGameObject().GetComponentAt(i);
        if (auto* a = dynamic_cast<IAttackController*>(&component)) {
            _attackController = a;
            _attackComponent = &component;
            break;
        }
    }
    if (IAttackController* attack = AttackController()) attack->InitWeapon();
}

void Unit::StartBattle() {
    if (auto* tree = behaviorTree.Get()) tree->SetEnabled(true);
}

void Unit::GetHit(float physicDmg, float magicDmg, bool& isDead) {
    // Without a type record the hit lands unreduced.
    const float armor = _unitConfig ? _unitConfig->armor : 0;
    const float resistance = _unitConfig ? _unitConfig->magicResistance : 0;
    _health -= Damage(physicDmg, magicDmg, armor, resistance);
    isDead = _health <= 0;
    if (isDead) Dead();
}

void Unit::Dead() {
    if (auto* m = blueModel.Get()) m->SetActive(false);
    if (auto* m = redModel.Get()) m->SetActive(false);
    if (auto* m = deadModel.Get()) m->SetActive(true);
    if (auto* tree = behaviorTree.Get()) tree->SetEnabled(false);
    if (auto* body = rb.Get()) {
        // Stops forces and gravity from moving the main body; from here on the ragdoll does the
        // falling.
        body->isKinematic = true;
        // The corpse is its ragdoll now: the upright capsule left standing where the unit fell
        // would stop the blades thrown past it. The list is kept for its capacity; a collider's
        // OnDisable may lead back here, so each call uses the part past what it found.
        static std::vector<eng::Collider*> colliders;
        // If this call finds 3 colliders, a nested one starts at 3 and shrinks the list back to 3,
        // leaving these entries intact. Indices are used because the nested call may move the
        // vector's storage.
        const size_t begin = colliders.size();
        body->GetGameObject().GetComponents(colliders);
        const size_t end = colliders.size();
        for (size_t i = begin; i < end; ++i) colliders[i]->SetEnabled(false);
        colliders.resize(begin);
    }
    Utils::SetLayerRecursively(Transform(), LayerName::Dead);
    if (auto* a = animator.Get()) a->SetTrigger(AnimatorParam::Dead);
    if (auto* m = mixer.Get()) m->BeginTransition(1);
    // Cancels a strike still winding up, so a dead unit does not land it.
    if (IAttackController* attack = AttackController()) attack->Dead();
    // Comes last, so listeners such as the end-of-battle check see health, layers and attack
    // already in their final state.
    onDead.Dispatch();
}
