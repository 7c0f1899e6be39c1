// The end-of-battle freeze and its reset: time scale and physics step on real time.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/TimeManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

using namespace eng;

// Drives TimeManager through hand-stepped World frames and checks that the global time scale and
// the physics step move together through a freeze, a reset, a speed change and a pause. Each test
// builds its World first, then takes the shared manager and issues a request, which takes effect
// as frames run. The clock state read back through Time is static, so tests that depend on the
// physics step set it to 0.02 themselves. Expected values come from real seconds, meaning the
// number of frames times the length passed to Frame.
TEST(TimeManagerTest, FreezeFollowsOutQuadOnRealTimeAndResetRestoresTheStepExactly) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    TimeManager* tm = TimeManager::Instance();
    ASSERT_NE(tm, nullptr);
    EXPECT_FLOAT_EQ(tm->InitTimeStep(), 0.02f);
    int completions = 0;
    tm->DoTimeScale(0, 0.8f, [&] { ++completions; });
    tm->DoTimeScale(0.5f, 0.1f, [&] { completions += 100; }); // dropped while the first runs
    world.Frame(0.0);                                         // the tween starts
    for (int i = 0; i < 20; ++i) world.Frame(0.02);           // 0.4 s of real time
    // The out-quad curve from 1 to 0 leaves (1 - t/d)^2. Half way, at 0.4 s of 0.8 s, that is 0.5
    // squared, or 0.25, with a physics step near 0.005.
    const float expected = std::pow(1.0f - 0.4f / 0.8f, 2.0f);
    EXPECT_NEAR(Time::TimeScale(), expected, 0.02f);
    EXPECT_NEAR(Time::FixedDeltaTime(), 0.02f * Time::TimeScale(), 1e-6);
    // With the first 20 frames this makes 0.82 s, one frame past the 0.8 s duration, so rounding
    // in the summed frame times cannot leave the tween unfinished.
    for (int i = 0; i < 21; ++i) world.Frame(0.02);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tm->IsSettingTimeScale());
    const int64_t steps = Time::FixedStepCount();
    for (int i = 0; i < 30; ++i) world.Frame(0.02);
    EXPECT_EQ(Time::FixedStepCount(), steps) << "no physics step while frozen";

    // The step is 0 by now, so it can't be scaled back up from its current value; it has to come
    // from the recorded 0.02.
    tm->DoTimeScale(1, 0, nullptr);
    world.Frame(0.02);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f) << "the recorded step comes back exactly";
}

TEST(TimeManagerTest, ForceKillsTheRunningRequestWithoutItsCallback) {
    World world;
    TimeManager* tm = TimeManager::Instance();
    bool first = false, second = false;
    tm->DoTimeScale(0, 1.0f, [&] { first = true; });
    world.Frame(0.1);
    tm->ForceDoTimeScale(1, 0.1f, [&] { second = true; });
    for (int i = 0; i < 5; ++i) world.Frame(0.05);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

// The player's speed rides on top of the tweened scale; the freeze still ends at 0 from any
// speed and delivers once, and the speed cannot reopen a frozen battle.
TEST(TimeManagerTest, SpeedsAgainstTheFreeze) {
    const struct {
        float speed;
        bool changeDuringFreeze;
    } cases[] = {{0.25f, false}, {0.5f, true}, {1.0f, false}, {2.0f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        World world;
        Time::SetFixedDeltaTime(0.02f);
        TimeManager* tm = TimeManager::Instance();
        EXPECT_FALSE(tm->SetSpeed(0.3f)) << "only the listed speeds";
        ASSERT_TRUE(tm->SetSpeed(c.speed));
        EXPECT_EQ(Time::TimeScale(), c.speed);
        // The factor is capped at 1: speed 0.25 gives a step of 0.005, speed 2 keeps 0.02, and
        // speed 0 gives 0.
        EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f * std::min(c.speed, 1.0f))
            << "slow motion takes shorter steps, 2x keeps the step";
        world.Frame(0.02);
        int completions = 0;
        tm->DoTimeScale(0, 0.8f, [&] { ++completions; });
        world.Frame(0.0);
        for (int i = 0; i < 10; ++i) world.Frame(0.02);
        // After 0.2 s the tween alone stands at 0.75 squared, or 0.5625, and the speed multiplies
        // it: 1.125 at 2x, about 0.14 at 0.25x.
        EXPECT_NEAR(Time::TimeScale(), c.speed * std::pow(1.0f - 0.2f / 0.8f, 2.0f), 0.03f);
        EXPECT_FALSE(tm->CanChangeSpeed());
        if (c.changeDuringFreeze) {
            EXPECT_FALSE(tm->SetSpeed(1.0f)) << "refused while the freeze runs";
        }
        for (int i = 0; i < 40; ++i) world.Frame(0.02);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        EXPECT_EQ(Time::FixedDeltaTime(), 0.0f);
        EXPECT_FALSE(tm->SetSpeed(2.0f)) << "a frozen battle stays frozen";
        EXPECT_EQ(Time::TimeScale(), 0.0f);

        // The restart: back to 1x and the recorded step, exactly.
        tm->ResetSpeed();
        // Speed and tweened scale multiply, so both must return to 1. Resetting only the tween
        // after a 2x battle would leave the scale at 2.
        tm->DoTimeScale(1, 0, nullptr);
        world.Frame(0.02);
        EXPECT_EQ(tm->Speed(), 1.0f);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
        EXPECT_TRUE(tm->CanChangeSpeed());
    }
}

TEST(TimeManagerTest, PauseStopsGameTimeAndStepsButNotRealTime) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    TimeManager* tm = TimeManager::Instance();
    world.Frame(0.1);
    ASSERT_TRUE(tm->SetSpeed(0));
    const double game = Time::TimeAsDouble();
    const int64_t steps = Time::FixedStepCount();
    const float real = Time::UnscaledTime();
    int realTicks = 0;
    // The last argument puts the call on real time. Its 0.5 s falls inside the 1 s pause below, so
    // it must fire although game time stands still.
    TweenManager::DelayedCall(
        0.5f, [&] { ++realTicks; }, true);
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(Time::TimeAsDouble(), game);
    EXPECT_EQ(Time::FixedStepCount(), steps);
    EXPECT_NEAR(Time::UnscaledTime() - real, 1.0f, 1e-4f);
    EXPECT_EQ(realTicks, 1) << "real-time waits keep running while paused";
    ASSERT_TRUE(tm->SetSpeed(1));
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
    EXPECT_NEAR(Time::TimeAsDouble() - game, 0.5, 1e-6);
    // Half a second of game time holds 0.5 / 0.02 = 25 steps. Had the paused second been saved up,
    // 50 more would appear here.
    EXPECT_EQ(Time::FixedStepCount() - steps, 25) << "no steps piled up during the pause";
}
