/*
 * Keeps two factors, a tweened scale and the player's speed, and writes their product to the
 * engine through Apply whenever either changes. A single flag admits one tween at a time and also
 * locks the speed while it runs.
 */
#include "battle/TimeManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

void TimeManager::Awake() {
    // The base for every later step: Apply multiplies this value, never the current step, so
    // repeated changes do not accumulate.
    _initTimeStep = eng::Time::FixedDeltaTime();
    _scale = eng::Time::TimeScale();
}

void TimeManager::SetTimeScale(float timeScale) {
    _scale = timeScale;
    Apply();
}

void TimeManager::Apply() {
    eng::Time::SetTimeScale(_scale * _speed);
    // Slower speeds take shorter steps, so slow motion stays smooth; 2x keeps the recorded
    // step (more steps per frame) rather than coarser ones that would let blades tunnel.
    eng::Time::SetFixedDeltaTime(_initTimeStep * _scale * std::min(_speed, 1.0f));
}

void TimeManager::DoTimeScale(float targetTimeScale, float time, std::function<void()> onComplete) {
    if (_isSettingTimeScale) return;
    _isSettingTimeScale = true;
    eng::Ref<TimeManager> self(this);
    eng::TweenManager::To(
        [self] {
            const TimeManager* m = self.Get();
            // The engine's value already includes the speed; starting from it would apply the
            // speed twice.
            return m ? m->_scale : eng::Time::TimeScale();
        },
        [self](float v) {
            if (TimeManager* m = self.Get()) m->SetTimeScale(v);
        },
        targetTimeScale, time)
        .SetEase(eng::EasingType::OutQuad)
        .SetUnscaledTime()
        .SetTarget(this)
        .OnComplete([self, onComplete = std::move(onComplete)] {
            // Released before the callback, so that the callback may start a request of its own.
            if (TimeManager* m = self.Get()) m->_isSettingTimeScale = false;
            if (onComplete) onComplete();
        });
}

void TimeManager::ForceDoTimeScale(float targetTimeScale, float time, std::function<void()> onComplete) {
    eng::TweenManager::Kill(this, false);
    // The killed tween can no longer clear the flag, and DoTimeScale would drop the new request if
    // it stayed set.
    _isSettingTimeScale = false;
    DoTimeScale(targetTimeScale, time, std::move(onComplete));
}

bool TimeManager::SetSpeed(float speed) {
    if (std::find(kSpeeds.begin(), kSpeeds.end(), speed) == kSpeeds.end() || !CanChangeSpeed()) return false;
    _speed = speed;
    Apply();
    return true;
}

void TimeManager::ResetSpeed() {
    _speed = 1;
    Apply();
}
