#pragma once
// A navigation agent with an arrival notification. (Unit movement does not use it: units
// run straight at their targets through their rigid bodies.)
#include "engine/core/Relay.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class NavMeshAgent;
}

class NavMeshHelper {
public:
    // No path computation pending and the remaining distance within the stopping distance.
    static bool IsDestinationReached(const eng::NavMeshAgent& agent);
};

class ZelNavAgent : public ZelBehaviour {
public:
    eng::Ref<eng::NavMeshAgent> agent;
    bool disableAgentWhenIdle = false;
    bool movingTarget = false;
    eng::Relay<> OnDestinationReach;

    float Speed() const;
    void SetDestination(eng::Transform* target);
    void SetAgentEnable(bool enable);
    // Goes to `target`; `onDestinationReach` runs once on arrival. With snapDestination the
    // agent stops within 0.1 of it (its usual stopping distance is restored on arrival).
    void GoTo(eng::Transform* target, std::function<void()> onDestinationReach, bool snapDestination);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Transform> _currentTargetTrans;
    float _initStoppingDistance = 0;
};
