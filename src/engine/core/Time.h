#pragma once
// The clocks every component reads. Written only by the World's frame loop (and by
// whoever sets the time scale or the fixed step).
//
// Game time advances by the real frame delta (clamped to MaximumDeltaTime) times
// TimeScale. Physics steps of FixedDeltaTime of game time are taken while the
// accumulated game time allows; a fixed step of 0 means no step is ever due, and a time
// scale of 0 stops game time and with it the steps. Inside FixedUpdate, DeltaTime()
// reads the fixed step and GetTime() the physics clock.
#include <cstdint>

namespace eng {

class Time {
public:
    static float GetTime();           // game time of this frame (physics time inside a step)
    static float DeltaTime();         // game seconds of this frame (the fixed step inside a step)
    static float UnscaledTime();      // real seconds since the world started
    static float UnscaledDeltaTime(); // real seconds of this frame
    static float FixedTime();         // game time of the last physics step
    static float TimeScale();
    static void SetTimeScale(float scale); // clamped to >= 0
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds); // clamped to >= 0; 0 = no physics step
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Drops the game time gathered toward the next physics step, so the next step falls a
    // whole fixed step of game time from now whatever the frames before were: a battle
    // started this way steps in the same phase as every other started this way.
    static void RestartFixedStepPhase();
    static int64_t FrameCount();     // frames begun since the world started
    static int64_t FixedStepCount(); // physics steps taken since the world started
    static bool InFixedTimeStep();

    // Full-precision clocks for code that accumulates (routines, tweens).
    static double TimeAsDouble();
    static double UnscaledTimeAsDouble();

private:
    friend class World;
    struct State {
        double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
        double fixedTime = 0, accumulator = 0;
        float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        int64_t frameCount = 0, fixedStepCount = 0;
        bool inFixedStep = false;
    };
    static State& S();
};

} // namespace eng
