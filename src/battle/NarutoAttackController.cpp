/*
 * Throws a held blade in two stages. Attack makes sure a blade is in the hand, remembers the
 * target, turns the body for 0.2 s, waits 0.3 s and triggers the animation. The launch itself
 * comes from the animation: its "Attack" event reaches the listener, which calls Fire. _shuriken
 * and _target carry the state between the two stages.
 */
#include "battle/NarutoAttackController.h"

#include "battle/LuffyAttackController.h"
#include "battle/Shuriken.h"
#include "battle/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "foundation/AnimatorParam.h"
#include "foundation/LayerName.h"
#include "foundation/SimplePool.h"
#include "foundation/Utils.h"

Shuriken* NarutoAttackController::HeldShuriken() const { return _shuriken.Get(); }

void NarutoAttackController::Attack(eng::Transform& target) {
    _isAttacking = true;
    InitWeapon();
    // Kept as a Ref because the target may be destroyed before the release frame; Fire then
    // launches nothing.
    _target = &target;
    Unit* u = unit.Get();
    eng::Rigidbody* body = u ? u->Rb() : nullptr;
    if (!body) return;
    glm::vec3 dir = target.GetPosition() - body->GetPosition();
    const float len = glm::length(dir);
    dir = len > 1e-5f ? dir / len : glm::vec3(0.0f);
    eng::Ref<NarutoAttackController> self(this);
    eng::Sequence seq = eng::TweenManager::NewSequence();
    seq.Append(eng::DoRotate(*body, FacingRotation(body->GetRotation(), dir), 0.2f));
    seq.AppendInterval(0.3f);
    seq.AppendCallback([self] {
        NarutoAttackController* c = self.Get();
        if (Unit* owner = c ? c->unit.Get() : nullptr)
            if (eng::Animator* a = owner->GetAnimator()) a->SetTrigger(AnimatorParam::Attack);
    });
    seq.SetTarget(this).SetLink([self] { return static_cast<bool>(self); });
}

void NarutoAttackController::Fire() {
    eng::Transform* target = _target.Get();
    Shuriken* blade = _shuriken.Get();
    if (!target || !blade) return;
    // The blade is let go only if it reports a launch; otherwise it stays in the hand and
    // InitWeapon spawns no other.
    if (blade->Fire(*target)) _shuriken.Reset();
    _isAttacking = false;
}

void NarutoAttackController::InitWeapon() {
    // Attack calls this every time, so a blade already held must be kept.
    if (_shuriken) return;
    Unit* u = unit.Get();
    if (!u || !shurikenTemplate) return;
    Shuriken* blade = SimplePool::Spawn<Shuriken>(shurikenTemplate);
    if (!blade) return;
    eng::Transform& t = blade->GetTransform();
    t.SetParent(shurikenContainer.Get(), false);
    // Zeroed after parenting, so the blade sits exactly on the container whatever pose it came
    // with.
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalEulerAngles(glm::vec3(0.0f));
    blade->Init(*u);
    Utils::SetLayerRecursively(t, u->Side() == UnitSide::Blue ? LayerName::BlueWeapon : LayerName::RedWeapon);
    _shuriken = blade;
}

void NarutoAttackController::Dead() {
    if (Shuriken* blade = _shuriken.Get()) blade->DetachWeapon();
}

void NarutoAttackController::OnDestroy() { eng::TweenManager::Kill(this); }

void AssasinAnimationEventListener::Attack() {
    if (NarutoAttackController* c = attackController.Get()) c->Fire();
}

bool AssasinAnimationEventListener::OnAnimationEvent(std::string_view functionName,
                                                     const eng::AnimationEventArgs&) {
    // Other events are reported as not handled.
    if (functionName != "Attack") return false;
    Attack();
    return true;
}
