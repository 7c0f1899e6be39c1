#pragma once
// A milestone mark of the lucky wheel's progress bar: shown reached once the spin counter
// is at or past its threshold; reaching it exactly pulses it and runs its handlers.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class GameObject;
class Transform;
} // namespace eng

class LuckyWheelProgressReward : public ZelBehaviour {
public:
    // Set in the template.
    eng::Ref<eng::Transform> rewardContainer;
    eng::Ref<eng::GameObject> claimed;
    std::vector<std::function<void()>> onClaim;

    // Seconds of one way of the pulse (to 1.1 times the unit scale, and back).
    static constexpr float kPulseTime = 0.1f;

    // Shows the mark reached, pulses the container, then runs the handlers.
    void Claim();
    void SetClaimed(bool isClaimed);
    bool IsClaimed() const;

public: // engine hooks
    void OnDestroy() override;
};
