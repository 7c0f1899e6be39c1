/*
 * Runs the shared timeline of a delayed strike: Attack fixes a direction, then queues a turn, an
 * animation trigger, a wait and the call to the subclass's Strike in one tween sequence. The
 * sequence is tagged with the component, so death and destruction can kill it by that tag.
 * Subclasses find their victims with UnitsInSphere, passing the mask from WeaponMask.
 */
#include "battle/StrikeAttackController.h"

#include <algorithm>

#include "battle/HitController.h"
#include "battle/LuffyAttackController.h"
#include "battle/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "foundation/AnimatorParam.h"
#include "foundation/LayerName.h"

void StrikeAttackController::Attack(Unit& target) {
    if (_isAttacking) return;
    Unit* u = unit.Get();
    eng::Rigidbody* body = u ? u->Rb() : nullptr;
    if (!body || u->Health() <= 0) return;
    const glm::vec3 aim = target.Rb() ? target.Rb()->GetPosition() : target.GetTransform().GetPosition();
    glm::vec3 dir = aim - body->GetPosition();
    dir.y = 0;
    const float len = glm::length(dir);
    // A target straight above or below has no horizontal direction; dividing by that length would
    // give NaN, so zero is stored and Strike must cope with it.
    _dir = len > 1e-5f ? dir / len : glm::vec3(0.0f);
    _target = &target;
    _isAttacking = true;
    // The callbacks hold a handle instead of `this`, since the component may be destroyed before
    // they run.
    eng::Ref<StrikeAttackController> self(this);
    eng::Sequence seq = eng::TweenManager::NewSequence();
    seq.Append(eng::DoRotate(*body, FacingRotation(body->GetRotation(), _dir), 0.2f));
    seq.AppendCallback([self] {
        StrikeAttackController* c = self.Get();
        if (Unit* owner = c ? c->unit.Get() : nullptr)
            if (eng::Animator* a = owner->GetAnimator()) a->SetTrigger(AnimatorParam::Attack);
    });
    seq.AppendInterval(windUp);
    seq.AppendCallback([self] {
        StrikeAttackController* c = self.Get();
        if (!c || !c->_isAttacking) return;
        ++c->_strikes;
        c->Strike(c->_dir, c->_target.Get());
        // Cleared after Strike, so an Attack called from inside the strike is still ignored.
        c->_isAttacking = false;
        c->_target.Reset();
    });
    // The target tag is what Kill(this) looks for in Dead and OnDestroy; without it they would
    // leave the sequence running.
    seq.SetTarget(this).SetLink([self] { return static_cast<bool>(self); });
}

// Reached from Unit::Dead. Killing the sequence means its last callback never runs, so the flag
// and the target are cleared here instead.
void StrikeAttackController::Dead() {
    eng::TweenManager::Kill(this);
    _isAttacking = false;
    _target.Reset();
}

void StrikeAttackController::OnDestroy() { eng::TweenManager::Kill(this); }

uint32_t StrikeAttackController::WeaponMask() const {
    const Unit* u = unit.Get();
    const std::string_view layer =
        u && u->Side() == UnitSide::Red ? LayerName::RedWeapon : LayerName::BlueWeapon;
    const int index = eng::Layers::NameToLayer(layer);
    // An unknown layer name yields an empty mask, so the strike reaches nobody.
    return index < 0 ? 0u : eng::Physics::GetLayerCollisionMask(index);
}

void StrikeAttackController::UnitsInSphere(const glm::vec3& point, float radius, uint32_t mask,
                                           std::vector<Reached>& out) {
    out.clear();
    static std::vector<eng::Collider*> colliders; // kept for its capacity; main thread only
    eng::Physics::OverlapSphere(point, radius, colliders, mask);
    for (eng::Collider* collider : colliders) {
        // The body must sit on the collider's own object, while the hit controller may be on a
        // parent. Colliders of bodies not listed in hitBodyParts, such as a held weapon's, are
        // left out.
        eng::Rigidbody* body = collider->GetGameObject().GetComponent<eng::Rigidbody>();
        HitController* hit = collider->GetComponentInParent<HitController>();
        const Unit* struck = hit ? hit->GetUnit() : nullptr;
        if (!body || !struck || struck->Health() <= 0) continue;
        if (std::none_of(hit->hitBodyParts.begin(), hit->hitBodyParts.end(),
                         [&](const eng::Ref<eng::Rigidbody>& b) { return b.Get() == body; }))
            continue;
        // Measured to the body's position, not the collider's surface, so it can exceed `radius`
        // when only the edge of a part is inside.
        const float distance = glm::distance(body->GetPosition(), point);
        // One entry per hit controller: if an arm at 1.5 is found first and the chest at 0.9
        // later, the chest replaces the arm in place.
        auto same = std::find_if(out.begin(), out.end(), [&](const Reached& r) { return r.hit == hit; });
        if (same == out.end())
            out.push_back({hit, body, distance});
        else if (distance < same->distance)
            *same = {hit, body, distance};
    }
    // Nearest first; ties (never in practice) by the order the query gave.
    std::stable_sort(out.begin(), out.end(),
                     [](const Reached& a, const Reached& b) { return a.distance < b.distance; });
}
