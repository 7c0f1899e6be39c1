/*
 * Turns a weapon contact into a hit on one unit, from the first check to the last push. GetHit
 * rejects contacts that must not count, locks the attacker out, tells the listeners, applies the
 * damage, and then splits: a killing blow gives blood and pushes the listed body parts, another
 * gives a puff, a squash and a knock-back. The lock list and the squash warp outlast the call;
 * tweens aimed at this object undo them later, and OnDestroy ends those tweens.
 */
#include "battle/HitController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "battle/CallbackRecords.h"
#include "battle/Unit.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "foundation/SimplePool.h"
#include "foundation/Utils.h"
#include "game/UnitConfig.h"
#include "ui/Sfx3D.h"

namespace {
// The hit lock of one attacker (more than std::function keeps inline).
struct LockRecord {
    // Both are Refs, not raw pointers, because either object may be destroyed during the lock's
    // second.
    eng::Ref<HitController> self;
    eng::Ref<Unit> attacker;
};
} // namespace

void HitController::Awake() {
    // Room for the usual number of attackers locked out at once, before the battle starts.
    _recentAttackers.reserve(8);
}

// A missing unit counts as dead, so once GetHit has passed this check it can dereference unit.
bool HitController::IsDead() const { return !unit || unit->Health() <= 0; }

glm::vec3 HitController::Position() const {
    const Unit* u = unit.Get();
    return u && u->Rb() ? u->Rb()->GetPosition() : GetTransform().GetPosition();
}

// Compares by address, so an entry whose attacker has been destroyed reads as null and matches
// nobody.
bool HitController::IsLocked(const Unit& attacker) const {
    return std::any_of(_recentAttackers.begin(), _recentAttackers.end(),
                       [&](const eng::Ref<Unit>& r) { return r.Get() == &attacker; });
}

glm::vec3 HitController::FlatDirection(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Normalised before the height is dropped, so the result is shorter than 1 when the heights
    // differ: an offset of (3, 4, 0) gives (0.6, 0, 0), and pushes get 60% of their force. Points
    // closer than 1e-5 give zero, hence no push.
    d = len > 1e-5f ? d / len : glm::vec3(0.0f);
    d.y = 0;
    return d;
}

void HitController::ShowHit(const Unit& attacker, const glm::vec3& at) {
    if (!hitFxTemplate) return;
    eng::GameObject* fx = SimplePool::Spawn(hitFxTemplate, at, glm::quat(1, 0, 0, 0), true);
    auto* ps = fx ? fx->GetComponent<eng::ParticleSystem>() : nullptr;
    if (!ps) return;
    const glm::vec4 color = hitFxColors[attacker.Side() == UnitSide::Red ? 1 : 0];
    // The second colour is 70% of the way to white: the default blue (0.5, 0.75, 1) gives (0.85,
    // 0.925, 1).
    ps->main.startColor = {color, glm::mix(color, glm::vec4(1.0f), 0.7f)};
    ps->Play();
}

void HitController::Squash() {
    if (!squashWarp) return;
    // A squash still running is stopped first, or two tweens would write the same warp.
    _squash.Kill();
    float t = 0;
    _squash = eng::TweenManager::To([t]() mutable { return t; }, [this](float v) { SetSquash(v); }, 1.0f,
                                    kSquashSeconds)
                  .SetEase(eng::EasingType::Linear)
                  .SetTarget(this)
                  .OnComplete([this] {
                      if (squashWarp) squashWarp->active = false;
                  });
    SetSquash(0);
}

void HitController::SetSquash(float t) {
    if (!squashWarp) return;
    // The square root brings the peak forward: t = 0.25 gives sin(pi/2) = 1, a scale of (1.07,
    // 0.86, 1.07), and t = 1 gives 0, the normal shape. The tween stays linear because the timing
    // is shaped here.
    const float k = std::sin(glm::pi<float>() * std::sqrt(std::clamp(t, 0.0f, 1.0f)));
    // About the feet (the unit's root), upright whatever way the unit faces.
    const glm::vec3 feet = GetTransform().GetPosition();
    const glm::vec3 scale(1 + kSquashWiden * k, 1 - kSquashDepth * k, 1 + kSquashWiden * k);
    // Read from right to left: feet to the origin, scale, and back, so the feet stay where they
    // are.
    squashWarp->matrix = glm::translate(glm::mat4(1.0f), feet) * glm::scale(glm::mat4(1.0f), scale) *
                         glm::translate(glm::mat4(1.0f), -feet);
    squashWarp->active = true;
}

void HitController::StopSquash() {
    _squash.Kill();
    if (squashWarp) squashWarp->active = false;
}

bool HitController::GetHit(Unit& attacker, eng::Rigidbody& hitBone, std::optional<glm::vec3> contact) {
    if (IsDead() || IsLocked(attacker)) return false;
    // Checked before the lock is taken, so touching an unlisted body does not cost the attacker
    // its next hit.
    if (std::none_of(hitBodyParts.begin(), hitBodyParts.end(),
                     [&](const eng::Ref<eng::Rigidbody>& b) { return b.Get() == &hitBone; }))
        return false;

    // Locked before listeners run or damage is applied, so a contact reported during either cannot
    // count twice.
    _recentAttackers.emplace_back(&attacker);
    LockRecord* lock = CallbackRecords<LockRecord>::Acquire();
    lock->self = this;
    lock->attacker = &attacker;
    eng::TweenManager::DelayedCall(
        1.0f,
        [lock] {
            HitController* h = lock->self.Get();
            if (!h) return;
            const eng::Ref<Unit>& attackerRef = lock->attacker;
            auto& list = h->_recentAttackers;
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const eng::Ref<Unit>& r) { return r == attackerRef; });
            // One erase is enough: IsLocked keeps an attacker from being listed twice.
            if (it != list.end()) list.erase(it);
            // Attackers destroyed meanwhile read as null; drop them too.
            list.erase(std::remove_if(list.begin(), list.end(), [](const eng::Ref<Unit>& r) { return !r; }),
                       list.end());
        },
        true)
        .SetTarget(this)
        .OnKill([lock] { CallbackRecords<LockRecord>::Release(lock); });

    Unit& target = *unit;
    onHitAccepted.Dispatch(&attacker, &target);
    const glm::vec3 attackerPos =
        attacker.Rb() ? attacker.Rb()->GetPosition() : attacker.GetTransform().GetPosition();
    const glm::vec3 flat = FlatDirection(attackerPos, Position());
    const UnitConfig* cfg = attacker.Config();
    bool isDead = false;
    const float healthBefore = target.Health();
    target.GetHit(cfg ? cfg->attackDamage : 0, cfg ? cfg->magicDamage : 0, isDead);
    // Clamping at zero limits the figure to what was left: 10 health hit for 25 reports 10, even
    // if Health() now reads -15.
    onHitDealt.Dispatch(&attacker, &target, healthBefore - std::max(target.Health(), 0.0f), isDead);

    Sfx3D* sfx = sfx3D.Get();
    if (sfx) {
        sfx->GetTransform().SetParent(&hitBone.GetTransform(), false);
        sfx->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        sfx->Shot(*Utils::GetRandom(_hitSounds), eng::Random::Range(0.8f, 1.2f));
    }
    const float knockBack = cfg ? cfg->knockBackForce : 0;
    if (isDead) {
        StopSquash(); // the ragdoll falls as it is
        const glm::vec3 back = -flat;
        // A zero direction has nothing to look along, so the blood then keeps the identity
        // rotation.
        const glm::quat look =
            glm::dot(back, back) > 1e-12f ? eng::LookRotation(back) : glm::quat(1, 0, 0, 0);
        eng::GameObject* blood =
            bloodFxTemplate
                ? SimplePool::Spawn(bloodFxTemplate, hitBone.GetTransform().GetPosition(), look, true)
                : nullptr;
        if (sfx) sfx->Shot(*Utils::GetRandom(_deadSound), eng::Random::Range(0.8f, 1.2f));
        if (blood) {
            blood->GetTransform().SetParent(&hitBone.GetTransform(), true);
            if (auto* ps = blood->GetComponent<eng::ParticleSystem>()) ps->Play();
        }
        // Multiplying by each part's own mass cancels it out: with a force of 5, a part of mass 2
        // gets an impulse of 10 and gains 5, the same as every other part.
        for (const auto& ref : hitBodyParts)
            if (eng::Rigidbody* b = ref.Get())
                b->AddForce(flat * knockBack * b->mass, eng::ForceMode::Impulse);
    } else {
        ShowHit(attacker, contact.value_or(hitBone.GetTransform().GetPosition()));
        Squash();
        hitBone.AddForce(flat * (cfg ? cfg->impulseForce : 0) * hitBone.mass, eng::ForceMode::Impulse);
        if (eng::Rigidbody* body = target.Rb()) {
            // Cleared first so that the knock-back does not depend on how the unit was moving.
            body->velocity = glm::vec3(0.0f);
            const float attackerMass = attacker.Rb() ? attacker.Rb()->mass : 1.0f;
            // Scaled by the attacker's mass, so heavy attackers push further: force 4 and mass 2
            // move a target of mass 1 at 8.
            body->AddForce(flat * knockBack * attackerMass, eng::ForceMode::Impulse);
        }
    }
    return true;
}

void HitController::OnDestroy() {
    // The squash tween calls back through a raw this, so it must not outlive the object.
    eng::TweenManager::Kill(this);
    if (squashWarp) squashWarp->active = false;
}
