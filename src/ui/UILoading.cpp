#include "ui/UILoading.h"

#include "engine/tween/TweenManager.h"

void UILoading::Write(std::string text) { loadingLb = std::move(text); }

void UILoading::Progress(float p, float speed) {
    eng::TweenManager::Kill(this);
    eng::TweenManager::To([this] { return progressBar.value; }, [this](float v) { progressBar.value = v; }, p,
                          speed)
        .SetSpeedBased()
        .SetEase(eng::EasingType::Linear)
        .SetUnscaledTime()
        .SetTarget(this);
}

void UILoading::OnDestroy() { eng::TweenManager::Kill(this); }
