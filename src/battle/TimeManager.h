#pragma once
// Tweens the engine's time scale on real time, one request at a time, scaling the physics
// step with it so the number of physics steps per real second stays the same.
#include <functional>

#include "foundation/Singleton.h"

class TimeManager : public Singleton<TimeManager> {
public:
    // Tweens the time scale to `targetTimeScale` over `time` real seconds (OutQuad), then runs
    // onComplete. Dropped, callback and all, while another request is running. A duration of
    // 0 sets the value at the tweening library's next update.
    void DoTimeScale(float targetTimeScale, float time, std::function<void()> onComplete);
    // Kills the running request (its callback never runs), then DoTimeScale.
    void ForceDoTimeScale(float targetTimeScale, float time, std::function<void()> onComplete);
    bool IsSettingTimeScale() const { return _isSettingTimeScale; }
    float InitTimeStep() const { return _initTimeStep; }

    // Replaces the singleton's creation step: records the physics step in force.
    void Awake() override;

private:
    void SetTimeScale(float timeScale);

    float _initTimeStep = 0;
    bool _isSettingTimeScale = false;
};
