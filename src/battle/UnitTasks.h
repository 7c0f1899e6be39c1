#pragma once
// The battle's AI tasks: find the closest living enemy, run at it, attack, wait out the
// cooldown. Each unit template's tree: repeat { GetClosetEnemy → GoToEnemy → attack →
// WaitForAttackCooldown }.
#include "engine/ai/BehaviorTree.h"
#include "engine/core/Object.h"

class Unit;
class LuffyAttackController;
class NarutoAttackController;
class StrikeAttackController;

// A shared variable holding a unit (empty when it holds none or the unit is gone).
using SharedUnit = eng::SharedVariable<eng::Ref<Unit>>;

class UnitActionBase : public eng::Action {
public:
    SharedUnit unit;

protected:
    Unit* Self() const { return unit.Value().Get(); }
};

class UnitConditionalBase : public eng::Conditional {
public:
    SharedUnit unit;
};

class GetClosetEnemy : public UnitActionBase {
public:
    SharedUnit target;
    void OnStart() override;
    eng::TaskStatus OnUpdate() override { return eng::TaskStatus::Success; }
};

class GoToEnemy : public UnitActionBase {
public:
    SharedUnit target;
    void OnStart() override { _taskStatus = eng::TaskStatus::Running; }
    void OnFixedUpdate() override;
    eng::TaskStatus OnUpdate() override { return _taskStatus; }
    void OnEnd() override;

    // The yaw to take this step, turning half-way towards `lookYaw` by the shorter arc.
    static float NextYaw(float currentYaw, float lookYaw);

private:
    eng::TaskStatus _taskStatus = eng::TaskStatus::Running;
};

class LuffyAttack : public UnitActionBase {
public:
    eng::Ref<LuffyAttackController> luffyAttackController;
    SharedUnit target;
    void OnStart() override;
    eng::TaskStatus OnUpdate() override { return _taskStatus; }

private:
    eng::TaskStatus _taskStatus = eng::TaskStatus::Running;
};

class NarutoAttack : public UnitActionBase {
public:
    eng::Ref<NarutoAttackController> narutoAttackController;
    SharedUnit target;
    void OnStart() override;
    eng::TaskStatus OnUpdate() override;
};

// The attack of the families that strike at one moment (swing, slam, shot): starts the
// attack on the target; Running while it is in progress, Failure when the target is gone.
class StrikeAttack : public UnitActionBase {
public:
    eng::Ref<StrikeAttackController> strikeAttackController;
    SharedUnit target;
    void OnStart() override;
    eng::TaskStatus OnUpdate() override;
};

class WaitForAttackCooldown : public UnitActionBase {
public:
    void OnStart() override;
    eng::TaskStatus OnUpdate() override;

private:
    float _coolDown = 0;
};
