#include "battle/TimeManager.h"

#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

void TimeManager::Awake() { _initTimeStep = eng::Time::FixedDeltaTime(); }

void TimeManager::SetTimeScale(float timeScale) {
    eng::Time::SetTimeScale(timeScale);
    eng::Time::SetFixedDeltaTime(_initTimeStep * timeScale);
}

void TimeManager::DoTimeScale(float targetTimeScale, float time, std::function<void()> onComplete) {
    if (_isSettingTimeScale) return;
    _isSettingTimeScale = true;
    eng::Ref<TimeManager> self(this);
    eng::TweenManager::To([] { return eng::Time::TimeScale(); },
                          [self](float v) {
                              if (TimeManager* m = self.Get()) m->SetTimeScale(v);
                          },
                          targetTimeScale, time)
        .SetEase(eng::EasingType::OutQuad)
        .SetUnscaledTime()
        .SetTarget(this)
        .OnComplete([self, onComplete = std::move(onComplete)] {
            if (TimeManager* m = self.Get()) m->_isSettingTimeScale = false;
            if (onComplete) onComplete();
        });
}

void TimeManager::ForceDoTimeScale(float targetTimeScale, float time, std::function<void()> onComplete) {
    eng::TweenManager::Kill(this, false);
    _isSettingTimeScale = false;
    DoTimeScale(targetTimeScale, time, std::move(onComplete));
}
