// The end-of-battle freeze and its reset: time scale and physics step on real time.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/TimeManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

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
    const float expected = std::pow(1.0f - 0.4f / 0.8f, 2.0f);
    EXPECT_NEAR(Time::TimeScale(), expected, 0.02f);
    EXPECT_NEAR(Time::FixedDeltaTime(), 0.02f * Time::TimeScale(), 1e-6);
    for (int i = 0; i < 21; ++i) world.Frame(0.02);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tm->IsSettingTimeScale());
    const int64_t steps = Time::FixedStepCount();
    for (int i = 0; i < 30; ++i) world.Frame(0.02);
    EXPECT_EQ(Time::FixedStepCount(), steps) << "no physics step while frozen";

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
