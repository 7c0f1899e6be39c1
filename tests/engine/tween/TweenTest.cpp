/*
 * Checks single tweens from creation to death: easing, delays, loops, callbacks, kills and the
 * handles that refer to them. A test creates a tween through TweenManager, sets its options before
 * the first update, advances time and then looks at the tweened variable, the event log or the
 * handle. The start value is read when the tween starts, not when it is created, so tests may set
 * `x` between the two; From is the exception, as it writes at once. Several tests change or kill
 * tweens from inside running callbacks, where the manager must cope with its own state changing
 * during an update.
 */
#include "engine/tween/TweenManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace eng {
namespace {

// Every test starts and ends with no tweens; time moves only through Step.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::KillAll(); }
    void TearDown() override { TweenManager::KillAll(); }

    // Game time and real time advance together here. Tests that need to tell the two clocks apart
    // call TweenManager::Update directly.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) TweenManager::Update(dt, dt);
    }
    // No ease is set, so the manager's default applies; LinearTo is the variant for values that
    // should be proportional to time.
    Tween FloatTo(float end, float duration) {
        return TweenManager::To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    Tween LinearTo(float end, float duration) { return FloatTo(end, duration).SetEase(EasingType::Linear); }

    float x = 0;
    std::vector<std::string> log;
};

TEST_F(TweenTest, LinearFloatReachesEndAndDefaultEaseIsOutQuad) {
    Tween t = LinearTo(10, 1);
    EXPECT_FLOAT_EQ(x, 0); // nothing happens before the first update
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_TRUE(t.IsActive());
    Step(0.5f); // overshooting the end lands exactly on it
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FALSE(t.IsActive());

    x = 0;
    FloatTo(1, 1);
    Step(0.5f);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, CallbacksRunInLifecycleOrder) {
    LinearTo(1, 0.5f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update " + std::to_string(x)); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Step(0.25f, 5);
    // At an inner loop end the step callback comes before the update, which then sees the
    // restarted value 0. At the final end it is the other way round: the update sees 1, then step,
    // complete and kill follow. The fifth frame adds nothing because the tween is gone.
    const std::vector<std::string> expected = {
        "start", "update 0.500000", "step", "update 0.000000", "update 0.500000", "update 1.000000",
        "step",  "complete",        "kill",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, StartValuesAreCapturedAfterTheDelay) {
    LinearTo(10, 1).SetDelay(0.5f).OnStart([&] { log.push_back("start"); });
    Step(0.25f);
    x = 6;       // moved by someone else during the delay
    Step(0.25f); // the delay ends exactly here: the tween starts from 6
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FLOAT_EQ(x, 6);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 8); // halfway from 6 to 10
    EXPECT_EQ(log.size(), 1u);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenTest, DelayLeftoverCarriesIntoTheTween) {
    LinearTo(10, 1).SetDelay(0.1f);
    Step(0.35f); // 0.1 of delay, 0.25 of tween
    // 0.35 - 0.1 is not exact in floats, hence the tolerance.
    EXPECT_NEAR(x, 2.5f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdate) {
    bool done = false;
    Tween t = FloatTo(4, 0).OnComplete([&] { done = true; });
    // Even a tween without duration leaves the value alone until an update runs, so options such
    // as OnComplete can still be attached after creation.
    EXPECT_FLOAT_EQ(x, 0);
    Step(0.01f);
    EXPECT_FLOAT_EQ(x, 4);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, IntTweenRoundsHalvesToEven) {
    int value = 0;
    std::vector<int> seen;
    TweenManager::To([&] { return value; },
                     [&](int v) {
                         value = v;
                         seen.push_back(v);
                     },
                     10, 1.0f)
        .SetEase(EasingType::Linear);
    Step(0.25f, 4);
    // Rounding halves away from zero would give 3 for the first value, so the sequence pins down
    // the rule for ties.
    EXPECT_EQ(seen, (std::vector<int>{2, 5, 8, 10})); // 2.5 -> 2, 7.5 -> 8
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        std::vector<float> values;
    };
    // The second value of each row is the loop boundary. Restart already shows the start of the
    // next loop, Yoyo is at its turning point, and Incremental goes on from 1 by adding the same
    // distance again.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0, 0.5f, 1}},
        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0}},
        {LoopType::Incremental, {0.5f, 1, 1.5f, 2}},
    };
    for (const Case& c : cases) {
        // Each tween takes its start from `x`, and the previous case may have left it at 1, 0 or
        // 2.
        x = 0;
        int steps = 0;
        LinearTo(1, 0.5f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
        std::vector<float> values;
        for (int i = 0; i < 4; ++i) {
            Step(0.25f);
            values.push_back(x);
        }
        EXPECT_EQ(values, c.values) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(TweenManager::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, YoyoMirrorsTheEase) {
    FloatTo(1, 1).SetEase(EasingType::InQuad).SetLoops(2, LoopType::Yoyo);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.0625f);
    Step(1.0f); // 0.25 into the way back: at the forward pass's 0.75
    // Total time is 1.25, so the way back stands at 0.75 of the forward curve: 0.75 * 0.75 =
    // 0.5625. Easing the return as a fresh tween from 1 to 0 would give 1 - 0.0625 = 0.9375
    // instead.
    EXPECT_FLOAT_EQ(x, 0.5625f);
}

TEST_F(TweenTest, EndlessLoopsKeepRunningAndCompleteEndsTheCurrentLoop) {
    int steps = 0;
    bool complete = false;
    Tween t = LinearTo(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        complete = true;
    });
    // 41 steps make 10.25 seconds, or 20 and a half loops of 0.5. Loops count from 0, so the
    // current one is number 20; even loops run forward, which puts x at 0.5 on its way to 1.
    Step(0.25f, 41);
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(t.Complete());
    EXPECT_TRUE(complete);
    EXPECT_FLOAT_EQ(x, 1); // loop 20 runs forward
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LargeStepCrossesSeveralLoops) {
    int steps = 0;
    LinearTo(1, 0.25f).SetLoops(3, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    // The step callback fires for each of the three loops although one update crosses them all.
    // The time left over after 0.75 is dropped, and x ends at 3 after three additions of 1.
    Step(10);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(x, 3);
}

TEST_F(TweenTest, RelativeFromAndSpeedBased) {
    x = 2;
    // A relative end value is added to the start: 2 + 3 = 5.
    LinearTo(3, 1).SetRelative();
    Step(1);
    EXPECT_FLOAT_EQ(x, 5);

    x = 2;
    // From swaps the direction: 10 becomes the start and the current 2 the end, so the halfway
    // value is 6.
    Tween from = LinearTo(10, 1).From();
    EXPECT_FLOAT_EQ(x, 10); // jumps to the From value at once
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 6);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FALSE(from.IsActive());

    x = 2;
    LinearTo(-1, 1).From(true); // from 2 - 1 back to 2
    EXPECT_FLOAT_EQ(x, 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 1.5f);
    Step(0.5f);

    x = 1;
    // The second argument is a speed here. The real duration depends on the distance from the
    // start value, so the test asks for it only after the first update. A quarter of the 2 seconds
    // then covers 2 of the 8 units, from 1 to 3.
    Tween speed = LinearTo(9, 4).SetSpeedBased(); // 8 units at 4 per second: 2 s
    Step(0.5f);
    EXPECT_FLOAT_EQ(speed.Duration(), 2);
    EXPECT_FLOAT_EQ(x, 3);
    Step(1.5f);
    EXPECT_FLOAT_EQ(x, 9);
    EXPECT_FALSE(speed.IsActive());
}

TEST_F(TweenTest, TimingOptionsAfterStartAreIgnored) {
    Tween t = LinearTo(1, 1);
    Step(0.25f);
    // Had the delay or the loop count been accepted, the tween would still be active after one
    // second in total.
    t.SetDelay(5).SetLoops(3).SetRelative();
    Step(0.75f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZero) {
    float real = 0;
    Tween scaled = LinearTo(1, 1).OnStart([&] { log.push_back("scaled start"); });
    TweenManager::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(EasingType::Linear)
        .SetUnscaledTime();
    // A delta of zero does not even start a scaled tween, so its start value is not captured and
    // OnStart does not run while game time stands still.
    TweenManager::Update(0, 0.25f);
    TweenManager::Update(0, 0.25f);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_TRUE(log.empty()); // not even started
    EXPECT_FLOAT_EQ(real, 0.5f);
    TweenManager::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_TRUE(scaled.IsPlaying());
}

TEST_F(TweenTest, DelayedCallsOnGameAndRealTime) {
    TweenManager::DelayedCall(0.5f, [&] { log.push_back("game"); });
    // The last argument puts the call on real time. The update with only real time fires this one
    // alone; the other needs two updates of 0.25 game time.
    TweenManager::DelayedCall(
        0.5f, [&] { log.push_back("real"); }, true);
    TweenManager::Update(0, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"real"});
    TweenManager::Update(0.25f, 0);
    TweenManager::Update(0.25f, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutComplete) {
    // Both ints hold 0, so it is their addresses that tell the targets apart.
    int targetA = 0, targetB = 0;
    float y = 0;
    LinearTo(10, 1).SetTarget(&targetA).OnComplete([&] { log.push_back("x complete"); });
    TweenManager::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f)
        .SetTarget(&targetA)
        .OnComplete([&] { log.push_back("y complete"); });
    Tween other = LinearTo(5, 1).SetTarget(&targetB);
    Step(0.25f);

    EXPECT_TRUE(TweenManager::IsTweening(&targetA));
    // The result counts the tweens killed. With true each one is first moved to its end value and
    // its OnComplete runs, here in the order of creation.
    EXPECT_EQ(TweenManager::Kill(&targetA, true), 2);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"x complete", "y complete"}));
    EXPECT_FALSE(TweenManager::IsTweening(&targetA));
    // Nothing is left for this target, so a repeated kill is harmless and returns 0.
    EXPECT_EQ(TweenManager::Kill(&targetA), 0);

    x = 1;
    bool killed = false;
    other.OnKill([&] { killed = true; });
    EXPECT_EQ(TweenManager::Kill(&targetB), 1);
    EXPECT_TRUE(killed);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 1); // stopped where it was, no completion
    EXPECT_EQ(log.size(), 2u);
    // A null target matches nothing.
    EXPECT_EQ(TweenManager::Kill(nullptr), 0);
}

TEST_F(TweenTest, CompleteBeforeStartCapturesAndJumps) {
    x = 3;
    Tween t = LinearTo(1, 1).SetDelay(2).SetRelative().OnStart([&] { log.push_back("start"); });
    // Completing skips the 2 seconds of delay but still goes through the start: x is read as 3,
    // the relative 1 is added, and OnStart runs. The tween is dead afterwards, so a second call
    // returns false.
    EXPECT_TRUE(TweenManager::Complete(t));
    EXPECT_FLOAT_EQ(x, 4);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_FALSE(TweenManager::Complete(t));
}

TEST_F(TweenTest, HandlesGoInactiveAndStayInactiveAfterSlotReuse) {
    Tween a = LinearTo(1, 1);
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(a.Kill());
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a.Kill());

    Tween b = LinearTo(2, 1); // likely reuses a's slot
    EXPECT_FALSE(a.IsActive());
    a.SetLoops(5).OnComplete([&] { log.push_back("stale"); }); // options on a dead handle do nothing
    EXPECT_FALSE(a.Kill());
    EXPECT_TRUE(b.IsActive());
    // If the options set through `a` had reached `b`, five loops would keep it running and restart
    // x instead of leaving it at 2.
    Step(1);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_TRUE(log.empty());
    // A default-constructed handle refers to no tween and behaves like a dead one.
    EXPECT_FALSE(Tween().IsActive());
    EXPECT_FALSE(Tween().Kill());
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween t = LinearTo(1, 1);
    Step(0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    t.Play();
    // Time spent paused does not count: 0.25 before and 0.5 after give 0.75.
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, KillingFromInsideCallbacks) {
    // A tween killing itself from OnUpdate stops at once.
    Tween self;
    // The lambda reads `self` through a reference when it runs, so the declaration comes first and
    // the handle must be assigned before the first update. The other tests with this two-step
    // pattern rely on the same thing.
    self = LinearTo(1, 1)
               .OnUpdate([&] {
                   if (x >= 0.5f) self.Kill();
               })
               .OnComplete([&] { log.push_back("self complete"); });
    // One tween's completion kills another and everything else.
    float y = 0, z = 0;
    Tween victim = TweenManager::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 2.0f);
    TweenManager::To([&] { return z; }, [&](float v) { z = v; }, 1.0f, 0.5f).OnComplete([&] {
        victim.Kill();
        // KillAll also hits the tween whose completion is running, so the manager has to keep the
        // callback and its captures alive until it returns; the next line still uses `log`.
        TweenManager::KillAll();
        log.push_back("killer complete");
    });
    Step(0.25f, 4);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(log, std::vector<std::string>{"killer complete"});
    EXPECT_EQ(TweenManager::ActiveCount(), 0);

    // Completing through Kill(target, true) from inside that target's own callback.
    int target = 0;
    x = 0;
    LinearTo(1, 1).SetTarget(&target).OnUpdate([&] { TweenManager::Kill(&target, true); }).OnComplete([&] {
        log.push_back("completed from inside");
    });
    // One step of 0.25 would only bring x to 0.25. The kill with completion moves it to 1 and runs
    // OnComplete within the same update.
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_EQ(log.back(), "completed from inside");
}

TEST_F(TweenTest, TweensCreatedInCallbacksStartNextUpdate) {
    float y = 0;
    LinearTo(1, 0.25f).OnComplete([&] {
        TweenManager::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.5f).SetEase(EasingType::Linear);
    });
    Step(0.25f);
    // The new tween gets none of the current frame's time. The count of 1 is this tween, as the
    // finished one has already been removed.
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenTest, LinkKillsTheTweenWhenItsOwnerIsGone) {
    bool alive = true;
    bool completed = false;
    Tween t = LinearTo(1, 1).SetLink([&] { return alive; }).OnComplete([&] { completed = true; });
    // The link is asked before the tween moves: in the frame where it returns false, x stays at
    // 0.25 and the tween is killed without completing.
    Step(0.25f);
    alive = false;
    Step(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, VectorAndRotationTweens) {
    glm::vec3 position(0);
    TweenManager::To([&] { return position; }, [&](glm::vec3 v) { position = v; }, glm::vec3(2, 4, -6), 1.0f)
        .SetEase(EasingType::Linear);
    glm::vec4 colour(1);
    TweenManager::To([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(0), 1.0f)
        .SetEase(EasingType::Linear);
    // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity.
    glm::quat slerped(1, 0, 0, 0);
    TweenManager::To([&] { return slerped; }, [&](glm::quat q) { slerped = q; }, QuatFromEuler({0, 270, 0}),
                     1.0f)
        .SetEase(EasingType::Linear);
    glm::quat fast = QuatFromEuler({0, 350, 0});
    TweenManager::ToRotation([&] { return fast; }, [&](glm::quat q) { fast = q; }, glm::vec3(0, 30, 0), 1.0f)
        .SetEase(EasingType::Linear);
    glm::quat spin(1, 0, 0, 0);
    // Without FastBeyond360 a target of 720 degrees would be the same orientation as the start;
    // this mode keeps the full angle, so the object makes two whole turns.
    TweenManager::ToRotation([&] { return spin; }, [&](glm::quat q) { spin = q; }, glm::vec3(0, 0, 720), 1.0f,
                             RotateMode::FastBeyond360)
        .SetEase(EasingType::Linear);

    Step(0.25f);
    EXPECT_NEAR(position.y, 1, 1e-5f);
    EXPECT_NEAR(colour.w, 0.75f, 1e-5f);
    // slerp goes the shorter way: -90 about Y, a quarter of it done.
    EXPECT_NEAR(Angle(slerped, QuatFromEuler({0, -22.5f, 0})), 0, 1e-2f);
    // 350 -> 30 the shorter way is +40 through 0.
    EXPECT_NEAR(Angle(fast, QuatFromEuler({0, 0, 0})), 0, 1e-2f);
    // 720 degrees in full: a quarter is half a turn.
    EXPECT_NEAR(Angle(spin, QuatFromEuler({0, 0, 180})), 0, 1e-2f);
    Step(0.75f);
    // The end is the same orientation whichever way round the rotation went: -90 and 270 about Y
    // coincide, and two full turns return to the identity.
    EXPECT_NEAR(Angle(slerped, QuatFromEuler({0, 270, 0})), 0, 1e-2f);
    EXPECT_NEAR(Angle(fast, QuatFromEuler({0, 30, 0})), 0, 1e-2f);
    EXPECT_NEAR(Angle(spin, glm::quat(1, 0, 0, 0)), 0, 1e-2f);
}

TEST_F(TweenTest, SpeedBasedRotationUsesDegreesPerSecond) {
    glm::quat rotation(1, 0, 0, 0);
    // With SetSpeedBased the 45 is degrees per second, so 90 degrees take 2 seconds and one second
    // brings the rotation to 45.
    Tween t = TweenManager::ToRotation([&] { return rotation; }, [&](glm::quat q) { rotation = q; },
                                       glm::vec3(0, 90, 0), 45.0f)
                  .SetSpeedBased()
                  .SetEase(EasingType::Linear);
    Step(1);
    EXPECT_FLOAT_EQ(t.Duration(), 2);
    EXPECT_NEAR(Angle(rotation, QuatFromEuler({0, 45, 0})), 0, 1e-2f);
}

TEST_F(TweenTest, FadeIsClampedAndCustomCurveDrivesProgress) {
    float alpha = 0;
    std::vector<float> seen;
    TweenManager::DoFade([&] { return alpha; },
                         [&](float a) {
                             alpha = a;
                             seen.push_back(a);
                         },
                         1.0f, 1.0f)
        .SetEase(EasingType::OutBack);
    Step(0.25f, 4);
    for (float a : seen) EXPECT_LE(a, 1.0f);
    EXPECT_FLOAT_EQ(seen[2], 1.0f); // OutBack overshoots here; the fade holds at 1

    x = 0;
    Easing bump;
    bump.type = EasingType::Custom;
    // The curve already reaches 1 at time 0.5, so x is at its end value 8 halfway through the
    // tween.
    bump.curve = AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}};
    FloatTo(8, 1).SetEase(bump);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 8);
}

TEST_F(TweenTest, ACallbackMayReplaceOrDropItselfWhileItRuns) {
    // Captures too large for std::function's inline buffer, read after the replacement.
    const std::string first = "first callback with a long enough name";
    Tween t;
    t = LinearTo(1, 1).OnUpdate([&, first] {
        // This replaces the function that is currently running. The next line still reads the
        // captured `first`, so the old function object must stay alive until it returns. The
        // replacement takes over from the next update.
        t.OnUpdate([&] { log.push_back("second"); });
        log.push_back(first);
    });
    Step(0.25f, 2);
    EXPECT_EQ(log, (std::vector<std::string>{first, "second"}));

    t.Kill();
    log.clear();
    const std::string dropped = "dropped callback with a long enough name";
    Tween u;
    u = LinearTo(1, 1)
            .OnStepComplete([&, dropped] {
                // Clearing the callback from within works the same way: `dropped` is read
                // afterwards, and the two later loops log nothing.
                u.OnStepComplete(nullptr);
                log.push_back(dropped);
            })
            .SetLoops(3);
    Step(1, 3);
    EXPECT_EQ(log, std::vector<std::string>{dropped});
}

TEST_F(TweenTest, ACallbackThatCompletesItsTweenRunsAgainForTheFinalValue) {
    const std::string name = "update callback with a long enough name";
    Tween t;
    t = LinearTo(1, 1).OnUpdate([&, name] {
        log.push_back(name + " " + std::to_string(x));
        // Complete sets x to 1 and runs this callback again before the outer call has returned.
        // The inner call also meets the condition and calls Complete once more, which must do
        // nothing, or the log would hold more than two entries.
        if (x >= 0.5f) t.Complete();
    });
    Step(0.5f, 2);
    EXPECT_EQ(log, (std::vector<std::string>{name + " 0.500000", name + " 1.000000"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, NestedKillsByTargetFromKillCallbacks) {
    int a = 0, b = 0;
    LinearTo(1, 1).SetTarget(&a).OnKill([&] {
        log.push_back("a1");
        // This kill runs while the outer Kill(&a) is still working through its own tweens. The
        // inner one must finish both b tweens without disturbing the outer walk, which then goes
        // on to "a2" and counts only its own two.
        EXPECT_EQ(TweenManager::Kill(&b), 2);
    });
    LinearTo(1, 1).SetTarget(&a).OnKill([&] { log.push_back("a2"); });
    for (const char* name : {"b1", "b2"})
        LinearTo(1, 1).SetTarget(&b).OnKill([this, name] { log.push_back(name); });
    EXPECT_EQ(TweenManager::Kill(&a), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "a2"}));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensKilledByADestroyedCaptureAreReclaimedToo) {
    // Dropping the first tween's callback destroys this, which kills the second tween.
    struct KillOnDestroy {
        Tween victim;
        ~KillOnDestroy() { victim.Kill(); }
    };
    float y = 0;
    Tween victim = TweenManager::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 5.0f).OnKill([&] {
        log.push_back("victim killed");
    });
    auto guard = std::make_shared<KillOnDestroy>(KillOnDestroy{victim});
    LinearTo(1, 0.5f).OnComplete([guard] {});
    guard.reset();
    Step(0.5f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(log, std::vector<std::string>{"victim killed"});
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    // The recycled memory serves new tweens from a clean state.
    x = 0;
    Tween fresh = LinearTo(2, 1);
    // Half of the way from 0 to 2 gives 1, so no old progress or options carry over into the new
    // tween, and the old handle must not come back to life through it.
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(victim.IsActive());
}

} // namespace
} // namespace eng
