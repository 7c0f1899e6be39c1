/*
 * Serves and adjusts one process-wide clock state that the World advances. The clocks are kept in
 * double and narrowed to float on reading, and game time and its delta switch to the physics
 * values while a fixed step runs.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

Time::State& Time::S() {
    static State state;
    return state;
}

float Time::GetTime() { return static_cast<float>(TimeAsDouble()); }
double Time::TimeAsDouble() { return S().inFixedStep ? S().fixedTime : S().time; }
float Time::DeltaTime() { return S().inFixedStep ? S().fixedDeltaTime : static_cast<float>(S().deltaTime); }
float Time::UnscaledTime() { return static_cast<float>(S().unscaledTime); }
double Time::UnscaledTimeAsDouble() { return S().unscaledTime; }
float Time::UnscaledDeltaTime() { return static_cast<float>(S().unscaledDeltaTime); }
float Time::FixedTime() { return static_cast<float>(S().fixedTime); }
float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return S().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { S().fixedDeltaTime = std::max(0.0f, seconds); }
float Time::MaximumDeltaTime() { return S().maximumDeltaTime; }
// A maximum of 0 freezes game time, since the frame delta is clamped to it, while the unscaled
// clock runs on.
void Time::SetMaximumDeltaTime(float seconds) { S().maximumDeltaTime = std::max(0.0f, seconds); }
void Time::RestartFixedStepPhase() { S().accumulator = 0; }
int64_t Time::FrameCount() { return S().frameCount; }
int64_t Time::FixedStepCount() { return S().fixedStepCount; }
bool Time::InFixedTimeStep() { return S().inFixedStep; }

} // namespace eng
