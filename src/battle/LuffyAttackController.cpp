/*
 * Runs a punch as one timed sequence: 0.2 s of turning, the animation trigger, a 0.3 s wait, then
 * the fist is armed, the body lunges and the caller's callback runs. The steps share a pooled
 * record holding the hand, the direction and that callback. From the arming on, Update watches the
 * animator and disarms both fists when the punch state is over. IsAttacking() is therefore still
 * false during the first half second of an attack.
 */
#include "battle/LuffyAttackController.h"

#include "battle/CallbackRecords.h"
#include "battle/Unit.h"
#include "battle/UnitWeapon.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "foundation/AnimatorParam.h"
#include "foundation/LayerName.h"
#include "foundation/Utils.h"

namespace {
// What the callbacks of one attack need (more than std::function keeps inline).
struct AttackRecord {
    // A Ref, so that a step running after the component is gone finds null and does nothing.
    eng::Ref<LuffyAttackController> self;
    int hand = 0;
    glm::vec3 dir{0.0f};
    std::function<void()> onAttackComplete;
};
} // namespace

glm::quat FacingRotation(const glm::quat& current, const glm::vec3& dir) {
    const glm::vec3 euler = eng::EulerFromQuat(current);
    // A zero dir, which Attack passes when the target is on the same spot, has no heading, so the
    // current yaw is kept.
    const float yaw = glm::dot(dir, dir) > 0 ? eng::EulerFromQuat(eng::LookRotation(dir)).y : euler.y;
    return eng::QuatFromEuler({euler.x, yaw, euler.z});
}

void LuffyAttackController::Attack(const glm::vec3& targetPos, std::function<void()> onAttackComplete) {
    Unit* u = unit.Get();
    eng::Rigidbody* body = u ? u->Rb() : nullptr;
    // Without a body nothing starts, and onAttackComplete is not called.
    if (!body) return;
    glm::vec3 dir = targetPos - body->GetPosition();
    const float len = glm::length(dir);
    dir = len > 1e-5f ? dir / len : glm::vec3(0.0f);
    const glm::quat goal = FacingRotation(body->GetRotation(), dir);
    const int hand = eng::Random::Range(0, 2);
    _lastHand = hand;
    AttackRecord* record = CallbackRecords<AttackRecord>::Acquire();
    record->self = this;
    record->hand = hand;
    // Fixed now, so the lunge goes to where the target stood when the attack began, height
    // difference included.
    record->dir = dir;
    record->onAttackComplete = std::move(onAttackComplete);
    eng::Ref<LuffyAttackController> self(this);
    eng::Sequence seq = eng::TweenManager::NewSequence();
    seq.Append(eng::DoRotate(*body, goal, 0.2f));
    seq.AppendCallback([record] {
        LuffyAttackController* c = record->self.Get();
        Unit* owner = c ? c->unit.Get() : nullptr;
        if (!owner || !owner->GetAnimator()) return;
        owner->GetAnimator()->SetFloat(AnimatorParam::AttackType, static_cast<float>(record->hand));
        owner->GetAnimator()->SetTrigger(AnimatorParam::Attack);
    });
    // Gives the animator time to enter the punch. Update ends the attack as soon as it sees a
    // state without the "Attack" tag, so arming right after the trigger could disarm the fist at
    // once.
    seq.AppendInterval(0.3f);
    seq.AppendCallback([record] {
        LuffyAttackController* c = record->self.Get();
        if (!c) return;
        c->_isAttacking = true;
        if (UnitWeapon* fist = (record->hand == 0 ? c->leftWeapon : c->rightWeapon).Get())
            fist->canAttack = true;
        if (Unit* owner = c->unit.Get())
            if (eng::Rigidbody* b = owner->Rb())
                b->AddForce(record->dir * c->attackForce * b->mass, eng::ForceMode::Impulse);
        // Taken out first: whatever it sets off may kill the sequence, which releases the record.
        std::function<void()> done = std::move(record->onAttackComplete);
        if (done) done();
    });
    seq.SetTarget(this).SetLink([self] { return static_cast<bool>(self); });
    // The record goes back when the sequence is killed, not in the last step, because the sequence
    // may end before reaching it.
    seq.OnKill([record] { CallbackRecords<AttackRecord>::Release(record); });
}

void LuffyAttackController::Update() {
    if (!_isAttacking) return;
    Unit* u = unit.Get();
    eng::Animator* a = u ? u->GetAnimator() : nullptr;
    // Only layer 0 is looked at. A missing unit or animator counts as the punch being over, so the
    // fists cannot stay armed.
    if (a && a->GetCurrentAnimatorStateInfo(0).IsTag("Attack")) return;
    _isAttacking = false;
    // Both are disarmed, whichever hand struck.
    if (UnitWeapon* w = leftWeapon.Get()) w->canAttack = false;
    if (UnitWeapon* w = rightWeapon.Get()) w->canAttack = false;
}

void LuffyAttackController::InitWeapon() {
    Unit* u = unit.Get();
    if (!u) return;
    const std::string_view layer = u->Side() == UnitSide::Blue ? LayerName::BlueWeapon : LayerName::RedWeapon;
    if (UnitWeapon* w = leftWeapon.Get()) Utils::SetLayerRecursively(w->GetTransform(), layer);
    if (UnitWeapon* w = rightWeapon.Get()) Utils::SetLayerRecursively(w->GetTransform(), layer);
}

void LuffyAttackController::Dead() {
    if (UnitWeapon* w = leftWeapon.Get()) w->GetGameObject().SetActive(false);
    if (UnitWeapon* w = rightWeapon.Get()) w->GetGameObject().SetActive(false);
}

void LuffyAttackController::OnDestroy() { eng::TweenManager::Kill(this); }
