/*
 * Drives a navigation agent towards a transform and dispatches OnDestinationReach on arrival. A
 * non-empty _currentTargetTrans marks a trip in progress: SetDestination fills it, and Update
 * empties it on arrival so the event fires once per trip. Awake has to run before GoTo, which
 * resets the stopping distance to the value saved there.
 */
#include "battle/ZelNavAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TweenManager.h"

bool NavMeshHelper::IsDestinationReached(const eng::NavMeshAgent& agent) {
    return !agent.PathPending() && agent.RemainingDistance() <= agent.stoppingDistance;
}

void ZelNavAgent::Awake() {
    if (!agent) agent = GetComponent<eng::NavMeshAgent>();
    if (eng::NavMeshAgent* a = agent.Get()) _initStoppingDistance = a->stoppingDistance;
}

float ZelNavAgent::Speed() const {
    const eng::NavMeshAgent* a = agent.Get();
    return a ? glm::length(a->Velocity()) : 0.0f;
}

void ZelNavAgent::SetAgentEnable(bool enable) {
    if (eng::NavMeshAgent* a = agent.Get()) a->SetEnabled(enable);
}

void ZelNavAgent::SetDestination(eng::Transform* target) {
    eng::NavMeshAgent* a = agent.Get();
    if (!a) return;
    // The agent may have been switched off on its last arrival, and Update skips a disabled one.
    a->SetEnabled(true);
    _currentTargetTrans = target ? target : &GetTransform();
    // A missing target leaves the agent heading for this object's own position.
    a->SetDestination((target ? target : &GetTransform())->GetPosition());
}

void ZelNavAgent::GoTo(eng::Transform* target, std::function<void()> onDestinationReach,
                       bool snapDestination) {
    SetDestination(target);
    // Drops the callbacks of an unfinished earlier trip. That may include the one restoring the
    // stopping distance, which is why the distance is reset directly below.
    OnDestinationReach.RemoveAll();
    eng::NavMeshAgent* a = agent.Get();
    if (a) a->stoppingDistance = _initStoppingDistance;
    if (snapDestination && a) {
        a->stoppingDistance = 0.1f;
        eng::Ref<ZelNavAgent> self(this);
        OnDestinationReach.AddOnce(this, eng::StringToHash("RestoreStoppingDistance"), [self] {
            ZelNavAgent* z = self.Get();
            if (eng::NavMeshAgent* ag = z ? z->agent.Get() : nullptr)
                ag->stoppingDistance = z->_initStoppingDistance;
        });
    }
    if (onDestinationReach)
        OnDestinationReach.AddOnce(this, eng::StringToHash("OnDestinationReach"),
                                   std::move(onDestinationReach));
}

void ZelNavAgent::Update() {
    eng::NavMeshAgent* a = agent.Get();
    if (!a || !a->IsEnabled()) return;
    eng::Transform* target = _currentTargetTrans.Get();
    // A target that moves needs its position sent again each frame; otherwise the agent heads for
    // where it stood at the start.
    if (target && movingTarget) a->SetDestination(target->GetPosition());
    if (!NavMeshHelper::IsDestinationReached(*a)) return;
    if (!target) return;
    // The target is cleared and the agent disabled before dispatching, so a callback that calls
    // GoTo starts a new trip that these steps do not undo.
    _currentTargetTrans.Reset();
    if (disableAgentWhenIdle) a->SetEnabled(false);
    OnDestinationReach.Dispatch();
}

void ZelNavAgent::OnDestroy() { eng::TweenManager::Kill(this); }
