#pragma once
// Tweens the engine's time scale on real time, one request at a time, scaling the physics
// step with it so the number of physics steps per real second stays the same. On top of
// the tweened scale sits the player's speed (pause, 0.25x .. 2x): the engine's time scale
// is the product of the two.
//
// The speed never touches a running request: it is refused while a tween runs and once a
// tween has brought the scale to 0 (the end-of-battle freeze), so the freeze always ends
// at 0 and delivers its result. ResetSpeed (with the restart's DoTimeScale(1, 0)) brings
// the game back to 1x.
#include <array>
#include <functional>

#include "foundation/Singleton.h"

class TimeManager : public Singleton<TimeManager> {
public:
    // The speeds the player can pick, slowest first; 0 is the pause.
    static constexpr std::array<float, 5> kSpeeds{0.0f, 0.25f, 0.5f, 1.0f, 2.0f};

    // Tweens the time scale to `targetTimeScale` over `time` real seconds (OutQuad), then runs
    // onComplete. Dropped, callback and all, while another request is running. A duration of
    // 0 sets the value at the tweening library's next update. The tween starts from the
    // manager's scale (the engine's time scale divided by the player's speed).
    void DoTimeScale(float targetTimeScale, float time, std::function<void()> onComplete);
    // Kills the running request (its callback never runs), then DoTimeScale.
    void ForceDoTimeScale(float targetTimeScale, float time, std::function<void()> onComplete);
    bool IsSettingTimeScale() const { return _isSettingTimeScale; }
    float InitTimeStep() const { return _initTimeStep; }

    // The player's speed: one of kSpeeds. Applied at once; false (and nothing changes) for
    // another value, while a request is running, or while the scale is at 0.
    bool SetSpeed(float speed);
    float Speed() const { return _speed; }
    // Whether SetSpeed would be accepted now.
    bool CanChangeSpeed() const { return !_isSettingTimeScale && _scale > 0; }
    // Back to 1x whatever runs (a restart, a new battle).
    void ResetSpeed();
    // The tweened scale, without the player's speed.
    float Scale() const { return _scale; }

    // Replaces the singleton's creation step: records the physics step in force.
    void Awake() override;

private:
    void SetTimeScale(float timeScale);
    void Apply();

    float _initTimeStep = 0;
    bool _isSettingTimeScale = false;
    float _scale = 1;
    float _speed = 1;
};
