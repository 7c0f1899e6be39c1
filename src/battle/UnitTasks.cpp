/*
 * Implements the steps of a unit's fight as behaviour-tree tasks that pass the chosen enemy along
 * in the shared target variable. OnStart sets a step up and OnUpdate reports its status; GoToEnemy
 * does its moving in OnFixedUpdate, and LuffyAttack gets its result from a callback. The attack
 * tasks delegate the blow to a controller and wait for it to finish. A target can disappear
 * between any two steps, so each task that uses it fetches it again and checks it.
 */
#include "battle/UnitTasks.h"

#include <cmath>

#include "battle/LuffyAttackController.h"
#include "battle/NarutoAttackController.h"
#include "battle/StrikeAttackController.h"
#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/AnimatorParam.h"
#include "game/UnitConfig.h"

namespace {
// Tests that the reference still holds a unit, not its health: a unit at zero health whose object
// still exists passes.
bool Alive(const SharedUnit& v) { return static_cast<bool>(v.Value()); }
} // namespace

// Squared distances are enough for comparing and save a root. On a tie the earlier unit in the
// list wins. With nobody eligible the target is set to empty and the task still succeeds;
// GoToEnemy then fails on the empty target.
void GetClosetEnemy::OnStart() {
    Unit* self = Self();
    UnitController* controller = UnitController::Instance();
    Unit* best = nullptr;
    if (self && controller && self->Rb()) {
        const auto& enemies =
            self->Side() == UnitSide::Blue ? controller->RedUnits() : controller->BlueUnits();
        const glm::vec3 own = self->Rb()->GetPosition();
        float bestDistance = 0;
        for (const auto& ref : enemies) {
            Unit* u = ref.Get();
            if (!u || u->Health() <= 0 || !u->Rb()) continue;
            const glm::vec3 d = u->Rb()->GetPosition() - own;
            const float distance = glm::dot(d, d);
            if (!best || distance < bestDistance) {
                best = u;
                bestDistance = distance;
            }
        }
    }
    target.SetValue(eng::Ref<Unit>(best));
}

// From 350 to 10 the difference is +20, so the step gives 360, wrapped to 0; the plain midpoint
// would be 180. Repeated steps close in without overshooting: 90 degrees left becomes 45, then
// 22.5.
float GoToEnemy::NextYaw(float currentYaw, float lookYaw) {
    // Half-way by the shorter arc (the plain midpoint of the two numbers would swing the long
    // way round when they straddle 0/360).
    return eng::Repeat(currentYaw + eng::DeltaAngle(currentYaw, lookYaw) * 0.5f, 360.0f);
}

void GoToEnemy::OnFixedUpdate() {
    Unit* self = Self();
    Unit* enemy = target.Value().Get();
    if (!enemy || !self || !self->Rb() || !enemy->Rb()) {
        _taskStatus = eng::TaskStatus::Failure;
        return;
    }
    eng::Rigidbody& body = *self->Rb();
    glm::vec3 delta = enemy->Rb()->GetPosition() - body.GetPosition();
    // Range and heading are measured on the ground plane, so a height difference neither keeps the
    // unit out of range nor tilts it.
    delta.y = 0;
    const float dist = glm::length(delta);
    if (dist <= self->Config()->attackRange) {
        _taskStatus = eng::TaskStatus::Success;
        return;
    }
    const glm::vec3 dir = dist > 1e-5f ? delta / dist : glm::vec3(0.0f);
    const float speed = self->Config()->movementSpeed;
    // The vertical velocity is carried over so that falling continues while the unit runs.
    body.velocity = glm::vec3(dir.x * speed, body.velocity.y, dir.z * speed);
    const glm::vec3 euler = eng::EulerFromQuat(body.GetRotation());
    // A zero direction has no heading to look along, so the current yaw is kept.
    const float lookYaw = glm::dot(dir, dir) > 0 ? eng::EulerFromQuat(eng::LookRotation(dir)).y : euler.y;
    body.SetRotation(eng::QuatFromEuler({euler.x, NextYaw(euler.y, lookYaw), euler.z}));
    if (eng::Animator* a = self->GetAnimator()) a->SetFloat(AnimatorParam::Movement, 1);
}

// Clears the running animation's parameter however the run ended, on arrival or on failure.
void GoToEnemy::OnEnd() {
    if (Unit* self = Self())
        if (eng::Animator* a = self->GetAnimator()) a->SetFloat(AnimatorParam::Movement, 0);
}

void LuffyAttack::OnStart() {
    // Reset before Attack is called, since the callback writes Success into the same field and a
    // later reset would erase it.
    _taskStatus = eng::TaskStatus::Running;
    Unit* enemy = target.Value().Get();
    LuffyAttackController* controller = luffyAttackController.Get();
    if (!enemy || !controller || !enemy->Rb()) {
        _taskStatus = eng::TaskStatus::Failure;
        return;
    }
    // The callback may run after this task was aborted (the unit died meanwhile); it only
    // touches the status, which the next start resets.
    controller->Attack(enemy->Rb()->GetPosition(), [this] { _taskStatus = eng::TaskStatus::Success; });
}

void NarutoAttack::OnStart() {
    Unit* enemy = target.Value().Get();
    NarutoAttackController* controller = narutoAttackController.Get();
    if (enemy && controller && enemy->Center()) controller->Attack(*enemy->Center());
}

// The target is checked first, so losing it fails the task even while the controller is still
// attacking. A missing controller with a present target counts as Success.
eng::TaskStatus NarutoAttack::OnUpdate() {
    if (!Alive(target)) return eng::TaskStatus::Failure;
    NarutoAttackController* controller = narutoAttackController.Get();
    if (controller && controller->IsAttacking()) return eng::TaskStatus::Running;
    return eng::TaskStatus::Success;
}

void StrikeAttack::OnStart() {
    Unit* enemy = target.Value().Get();
    if (StrikeAttackController* controller = strikeAttackController.Get(); controller && enemy)
        controller->Attack(*enemy);
}

// Here the running attack is checked first, unlike in NarutoAttack: a strike in progress is waited
// out even if its target vanishes, and the target decides the result only afterwards.
eng::TaskStatus StrikeAttack::OnUpdate() {
    StrikeAttackController* controller = strikeAttackController.Get();
    if (controller && controller->IsAttacking()) return eng::TaskStatus::Running;
    return Alive(target) && controller ? eng::TaskStatus::Success : eng::TaskStatus::Failure;
}

void WaitForAttackCooldown::OnStart() {
    Unit* self = Self();
    _coolDown = self && self->Config() ? self->Config()->attackCooldown : 0;
}

eng::TaskStatus WaitForAttackCooldown::OnUpdate() {
    _coolDown -= eng::Time::DeltaTime();
    return _coolDown <= 0 ? eng::TaskStatus::Success : eng::TaskStatus::Running;
}
