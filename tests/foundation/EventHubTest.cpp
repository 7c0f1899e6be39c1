// The event hub's per-second tick and the wait cache.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Yielders.h"

using namespace eng;

namespace {
// Counts calls through a member function, the form in which the hub takes an object and its method
// as a listener.
struct TickCounter {
    int ticks = 0;
    void OnTick() { ++ticks; }
};
} // namespace

TEST(EventHubTest, FirstTickInTheFirstActiveFrameThenOncePerGameSecond) {
    World world;
    EventGlobalManager* hub = EventGlobalManager::Instance();
    ASSERT_NE(hub, nullptr);
    TickCounter counter;
    hub->OnEverySecondTick.AddListener(&counter, &TickCounter::OnTick);
    // Were the duplicate accepted, the first frame would count 2 ticks instead of 1.
    hub->OnEverySecondTick.AddListener(&counter, &TickCounter::OnTick); // refused duplicate
    world.Frame(1.0 / 60);
    EXPECT_EQ(counter.ticks, 1) << "at once, before a second has passed";
    // These 59 frames leave the wait one frame short of a second; the 60th after the first tick
    // completes it.
    for (int i = 0; i < 59; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(counter.ticks, 1);
    world.Frame(1.0 / 60);
    EXPECT_EQ(counter.ticks, 2) << "on the first frame with a full second of game time";

    // Frozen time: no tick; the interrupted second resumes where it stopped.
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60); // half a second into the wait
    Time::SetTimeScale(0);
    for (int i = 0; i < 600; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(counter.ticks, 2);
    Time::SetTimeScale(1);
    // The 30 frames before the freeze and these 29 make 59, so the next frame ticks. A wait
    // restarted by the freeze would need 60 here.
    for (int i = 0; i < 29; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(counter.ticks, 2);
    world.Frame(1.0 / 60);
    EXPECT_EQ(counter.ticks, 3);
}

TEST(EventHubTest, ListenersMayAttachBeforeTheHubsFirstFrame) {
    World world;
    TickCounter counter;
    EventGlobalManager::Instance()->OnEverySecondTick.AddListener(&counter, &TickCounter::OnTick);
    EXPECT_EQ(counter.ticks, 0);
    world.Frame(0.01);
    EXPECT_EQ(counter.ticks, 1);
}

// Lengths are keyed in whole hundredths, and a tie goes to the even one: 0.125 is 12.5 hundredths
// and becomes 12, while 0.375 is 37.5 and becomes 38.
TEST(YieldersTest, DurationsShareOneWaitPerHundredthRoundedHalfToEven) {
    EXPECT_EQ(&Yielders::Get(1), &Yielders::Get(1));
    EXPECT_EQ(&Yielders::Get(0.125f), &Yielders::Get(0.12f));
    EXPECT_FLOAT_EQ(Yielders::Get(0.125f).seconds, 0.12f);
    EXPECT_EQ(&Yielders::Get(0.104f), &Yielders::Get(0.1f));
    EXPECT_NE(&Yielders::Get(0.13f), &Yielders::Get(0.12f));
    const struct {
        float in, key;
    } cases[] = {{0.375f, 0.38f}, {0.5f, 0.5f}, {2.0f, 2.0f}, {0.004f, 0.0f}, {1.005f, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Yielders::Key(c.in), c.key) << c.in;
    // The cache outlives a single test, so the count is compared with its earlier value. Both
    // calls share the key 0.38 and can add one entry at most.
    const size_t before = Yielders::CachedCount();
    Yielders::Get(0.375f);
    Yielders::Get(0.38f);
    EXPECT_LE(Yielders::CachedCount(), before + 1);
}
