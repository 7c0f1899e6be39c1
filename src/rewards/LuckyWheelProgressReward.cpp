/*
 * Marks a milestone as claimed, pulses its container and runs the bound handlers once the pulse
 * has ended.
 */
#include "rewards/LuckyWheelProgressReward.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

void LuckyWheelProgressReward::Claim() {
    SetClaimed(true);
    eng::Ref<LuckyWheelProgressReward> self(this);
    auto runHandlers = [self] {
        if (LuckyWheelProgressReward* reward = self.Get())
            for (const auto& handler : reward->onClaim)
                if (handler) handler();
    };
    eng::Transform* container = rewardContainer.Get();
    // The handlers carry the reward, so they still run when there is no container to pulse.
    if (!container) {
        runHandlers();
        return;
    }
    eng::TweenManager::Kill(container);
    container->SetLocalScale(glm::vec3(1.0f));
    // Two yoyo loops go up to 1.1 and back to 1, so the handlers run after twice kPulseTime.
    eng::DoScale(*container, 1.1f, kPulseTime)
        .SetLoops(2, eng::LoopType::Yoyo)
        .SetUnscaledTime()
        .OnComplete(runHandlers);
}

void LuckyWheelProgressReward::SetClaimed(bool isClaimed) {
    if (eng::GameObject* o = claimed.Get()) o->SetActive(isClaimed);
}

bool LuckyWheelProgressReward::IsClaimed() const {
    // The mark's active flag is the only record of the state; without a mark this is false even
    // after Claim.
    const eng::GameObject* o = claimed.Get();
    return o && o->IsActiveSelf();
}

void LuckyWheelProgressReward::OnDestroy() {
    if (eng::Transform* container = rewardContainer.Get()) eng::TweenManager::Kill(container);
}
