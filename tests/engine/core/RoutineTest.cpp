// Routines: when each wait completes, on which clock, and when routines stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

namespace {
// Logs its hooks into the same list the routines write to, so the order shows where in the frame a
// routine resumed.
class Host : public Behaviour {
public:
    std::vector<std::string> log;
    void Update() override { log.push_back("Update"); }
    void FixedUpdate() override { log.push_back("FixedUpdate"); }
};

Routine Waits(Host& h) {
    h.log.push_back("begin");
    co_await NextFrame{};
    h.log.push_back("next frame");
    co_await WaitForFixedUpdate{};
    h.log.push_back("after fixed");
    co_await WaitForEndOfFrame{};
    h.log.push_back("end of frame");
}

// The routine keeps only a reference to its host, so the host must still exist whenever the
// routine resumes.
Routine Seconds(Host& h, float seconds, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    h.log.push_back("done");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Time::SetFixedDeltaTime(0.02f); }
    Host& MakeHost() { return GameObject::Create("host").AddComponent<Host>(); }
    World world;
};
using V = std::vector<std::string>;
} // namespace

TEST_F(RoutineTest, EachWaitResumesAtItsPlaceInTheFrame) {
    Host& h = MakeHost();
    h.StartRoutine(Waits(h));
    EXPECT_EQ(h.log, (V{"begin"})) << "runs synchronously up to its first wait";
    world.Frame(0.02);
    EXPECT_EQ(h.log, (V{"begin", "FixedUpdate", "Update", "next frame"}));
    h.log.clear();
    world.Frame(0.02);
    // This frame too has one fixed step due. The fixed wait ends after FixedUpdate and before
    // Update, and the end-of-frame wait begun there still completes in the same frame.
    EXPECT_EQ(h.log, (V{"FixedUpdate", "after fixed", "Update", "end of frame"}));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    Host& game = MakeHost();
    Host& real = MakeHost();
    game.StartRoutine(Seconds(game, 1.0f, false));
    real.StartRoutine(Seconds(real, 1.0f, true));
    Time::SetTimeScale(0.0f);
    // 59 frames of 1/60 s stay just short of one second, so the next frame is the one that must
    // complete the real-time wait.
    for (int i = 0; i < 59; ++i) world.Frame(1.0 / 60);
    // True only in the frame the wait completes: "done" is logged after that frame's Update, and
    // the next Update covers it again.
    auto done = [](const Host& h) { return !h.log.empty() && h.log.back() == "done"; };
    EXPECT_FALSE(done(real));
    world.Frame(1.0 / 60);
    EXPECT_TRUE(done(real)) << "one real second after 60 frames of 1/60 s";
    EXPECT_FALSE(done(game)) << "no game time passes at time scale 0";
    Time::SetTimeScale(0.5f);
    // At half speed one game second takes two real ones, 120 frames, so after 119 the wait must
    // still be open.
    for (int i = 0; i < 119; ++i) world.Frame(1.0 / 60);
    EXPECT_FALSE(done(game));
    world.Frame(1.0 / 60);
    EXPECT_TRUE(done(game));
}

TEST_F(RoutineTest, ZeroSecondWaitAndConditionsNeverCompleteInTheirOwnFrame) {
    Host& h = MakeHost();
    bool flag = true;
    // Host and flag come in as parameters rather than captures, because a coroutine keeps its
    // parameters in its own frame while captures stay in the lambda object.
    auto r = [](Host& h, bool& flag) -> Routine {
        co_await WaitForSeconds{0};
        h.log.push_back("zero");
        co_await WaitUntil{[&] { return flag; }};
        h.log.push_back("until");
        co_await WaitWhile{[&] { return flag; }};
        h.log.push_back("while");
    };
    h.StartRoutine(r(h, flag));
    world.Frame(0.001);
    // The flag is already true, yet "until" is not logged here: a condition first awaited in this
    // frame is not answered before the next one.
    EXPECT_EQ(h.log.back(), "zero");
    world.Frame(0.001);
    EXPECT_EQ(h.log.back(), "until");
    world.Frame(0.001);
    EXPECT_EQ(h.log.back(), "Update") << "still waiting while the flag holds";
    flag = false;
    world.Frame(0.001);
    EXPECT_EQ(h.log.back(), "while");
}

TEST_F(RoutineTest, NestedRoutineResumesTheParentWhenItFinishes) {
    Host& h = MakeHost();
    auto child = [](Host& h) -> Routine {
        h.log.push_back("child begin");
        co_await NextFrame{};
        h.log.push_back("child end");
    };
    auto parent = [child](Host& h) -> Routine {
        co_await child(h);
        h.log.push_back("parent resumed");
    };
    h.StartRoutine(parent(h));
    // Awaiting the child starts it at once, within StartRoutine, up to its own first wait. When it
    // ends, the parent continues in that same frame.
    EXPECT_EQ(h.log, (V{"child begin"}));
    world.Frame(0.001);
    EXPECT_EQ(h.log, (V{"child begin", "Update", "child end", "parent resumed"}));
    EXPECT_EQ(h.RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivationAndDestroyStopRoutinesButDisablingDoesNot) {
    Host& h = MakeHost();
    int ticks = 0;
    auto ticker = [](int& ticks) -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    h.StartRoutine(ticker(ticks));
    world.Frame(0.001);
    // One tick comes from the synchronous start and one from the frame.
    EXPECT_EQ(ticks, 2);
    h.SetEnabled(false);
    world.Frame(0.001);
    EXPECT_EQ(ticks, 3) << "a disabled owner keeps its routines";
    h.GetGameObject().SetActive(false);
    // Deactivation drops the routines immediately, and activating the object again does not bring
    // them back, so ticks stays at 3.
    EXPECT_EQ(h.RunningRoutineCount(), 0);
    h.GetGameObject().SetActive(true);
    world.Frame(0.001);
    EXPECT_EQ(ticks, 3);
    h.GetGameObject().SetActive(false);
    EXPECT_FALSE(h.StartRoutine(ticker(ticks))) << "refused on an inactive object";
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDestroyItsOwner) {
    Host& h = MakeHost();
    Ref<Host> ref(&h);
    auto selfStop = [](Host& h) -> Routine {
        co_await NextFrame{};
        h.StopAllRoutines();
        h.log.push_back("after stop"); // runs: the frame is finished off at its next wait
        co_await NextFrame{};
        h.log.push_back("never");
    };
    h.StartRoutine(selfStop(h));
    world.Frame(0.001);
    world.Frame(0.001);
    EXPECT_EQ(std::count(h.log.begin(), h.log.end(), "never"), 0);
    EXPECT_EQ(h.RunningRoutineCount(), 0);
    auto killer = [](Host& h) -> Routine {
        co_await NextFrame{};
        // Destruction is deferred, so the routine safely reaches its next wait and its frame is
        // disposed of along with the host.
        Destroy(h.GetGameObject());
        co_await NextFrame{};
        h.log.push_back("never");
    };
    h.StartRoutine(killer(h));
    world.Frame(0.001);
    world.Frame(0.001);
    // From here on h refers to a destroyed object, so only the ref may be used. The extra frame
    // after it checks that nothing tries to resume the dead routine.
    EXPECT_FALSE(ref);
    world.Frame(0.001);
}

TEST_F(RoutineTest, StopRoutineByHandle) {
    Host& h = MakeHost();
    RoutineHandle handle = h.StartRoutine(Seconds(h, 0.5f, false));
    EXPECT_TRUE(h.IsRoutineRunning(handle));
    h.StopRoutine(handle);
    EXPECT_FALSE(h.IsRoutineRunning(handle));
    // Runs for a full second, twice the stopped wait, so a routine that was still alive would have
    // logged "done" by now.
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(std::count(h.log.begin(), h.log.end(), "done"), 0);
}
