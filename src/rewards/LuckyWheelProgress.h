#pragma once
// The lucky wheel's progress bar: the spin counter (1 to 10, then 1 again) on a slider, a
// label "Progress: p/max", and milestone marks by threshold.
//
// The milestones' handlers (bound in the template, in threshold order) pay something small
// and visible: ClaimReward1 and ClaimReward2 credit reward1Coins and reward2Coins (flying
// from the mark to the counter), ClaimReward3 grants a gift.
#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"
#include "rewards/SerializedDictionary.h"

namespace eng {
class Label;
class Slider;
class Transform;
} // namespace eng
class LuckyWheelProgressReward;

class LuckyWheelProgress : public ZelBehaviour {
public:
    // Seconds the bar takes to move to a new counter value.
    static constexpr float kFillTime = 0.5f;

    // Set in the template.
    eng::Ref<eng::Slider> progressSlider;
    eng::Ref<eng::Label> progressTxt;
    SerializedDictionary<int, eng::Ref<LuckyWheelProgressReward>> rewardMap;
    int reward1Coins = 0;
    int reward2Coins = 0;

    // The bar at the counter at once, each mark shown iff the counter reached it.
    void Init();
    // After a spin changed the counter: the label, the bar moving to it, then the marks (the
    // one whose threshold equals the counter is claimed).
    void UpdateProgress();

    void ClaimReward1();
    void ClaimReward2();
    void ClaimReward3();

public: // engine hooks
    void OnDestroy() override;

private:
    int Counter();
    // The mark of `threshold`'s transform (where its coins leave from), or null.
    eng::Transform* MarkOf(int threshold);
};
